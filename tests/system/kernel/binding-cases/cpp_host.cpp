// A host of the C++ interface (tlx8.hpp) on the guest's virtual readers:
// lists them, opens the one with the serial number given and exchanges a
// frame with it, then waits on it for a frame that does not come. Each step
// prints one line for the case script to check.
//
//   cpp_host SERIAL
#include <cstdio>
#include <system_error>
#include <vector>

#include "tlx8.hpp"

namespace {

void PrintBytes(const char* label, const std::vector<uint8_t>& bytes) {
    std::printf("%s", label);
    for (const uint8_t byte : bytes) std::printf(" %02X", byte);
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: cpp_host SERIAL\n");
        return 2;
    }
    try {
        for (const tlx8::reader_info& info : tlx8::list_readers()) {
            std::printf("reader %d %s %s\n", static_cast<int>(info.index), info.serial_number.c_str(),
                        info.product.c_str());
        }
        const tlx8::reader reader = tlx8::reader::open_serial(argv[1]);
        const std::vector<uint8_t> request = {0x02, 0x41, 0x42, 0x03, 0x5A};
        reader.write(request, 1000);
        PrintBytes("frame", reader.read(1000));

        std::error_code ec;
        reader.read(200, ec);
        std::printf("then %s: %s\n", tlx8_result_name(ec.value()), ec.message().c_str());
    } catch (const tlx8::error& e) {
        std::printf("error %s: %s\n", tlx8_result_name(e.code().value()), e.what());
        return 1;
    }
    return 0;
}

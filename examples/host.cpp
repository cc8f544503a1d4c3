// The example host program in C++17 (tlx8.hpp): first reader, opened by its
// serial number, one exchange. The same as host.c.
#include <cstdio>
#include <vector>

#include <tlx8.hpp>

int main() {
    try {
        const std::vector<tlx8::reader_info> readers = tlx8::list_readers();
        if (readers.empty()) {
            std::puts("no reader attached");
            return 1;
        }
        const tlx8::reader reader = tlx8::reader::open_serial(readers[0].serial_number);
        reader.write(std::vector<uint8_t>{0x02, 0x41, 0x42, 0x03, 0x5A}, 1000);
        const std::vector<uint8_t> frame = reader.read(1000);
        std::printf("%s: %u byte frame\n", readers[0].serial_number.c_str(), static_cast<unsigned>(frame.size()));
    } catch (const tlx8::error& e) {
        std::printf("%s\n", e.what());
        return 1;
    }
    return 0;
}

// tlx8Read over a HID layer that answers with a fuzzed report, status and
// count, at every length from 0 to 64 and the first ones refused.
//
// Input: a flags byte, the caller's fill byte, the HID status and the HID
// count (4 bytes each, little-endian), then the bytes that the HID layer
// places in the library's buffer (past 64 they are dropped).
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fake_hid.h"
#include "read_check.h"
#include "tlx8.h"

namespace {

enum Flags : uint8_t {
    kStoresCount = 1,   // the HID layer stores a count
    kWithReceived = 2,  // the caller passes a count location
    kCareful = 4,       // the HID layer places at most `length` bytes, not the whole report
    kNullData = 8,      // the caller passes no buffer
};

constexpr size_t kHeaderSize = 10;

uint32_t LittleEndian32(const uint8_t* bytes) {
    return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 | uint32_t{bytes[3]} << 24;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    uint8_t header[kHeaderSize] = {};
    std::memcpy(header, data, size < kHeaderSize ? size : kHeaderSize);
    const uint8_t flags = header[0];

    fake_hid::Script script;
    script.storeReadCount = (flags & kStoresCount) != 0;
    script.readStatus = LittleEndian32(header + 2);
    script.readCount = static_cast<int32_t>(LittleEndian32(header + 6));
    if (size > kHeaderSize) script.readBytes.assign(data + kHeaderSize, data + size);

    read_check::ReadCall call;
    call.withData = (flags & kNullData) == 0;
    call.withReceived = (flags & kWithReceived) != 0;
    call.fill = header[1];
    const auto checkAt = [&](uint32_t length) {
        fake_hid::Script asked = script;
        if ((flags & kCareful) != 0 && asked.readBytes.size() > length) asked.readBytes.resize(length);
        call.length = length;
        call.device = 0x10000u + length;
        call.timeoutMs = 1000u + length;
        read_check::CheckRead(asked, call);
    };
    for (uint32_t length = 0; length <= TLX8_REPORT_SIZE; ++length) checkAt(length);
    for (uint32_t refused : {65u, 66u, 0x7FFFFFFFu, 0xFFFFFFFFu}) checkAt(refused);
    return 0;
}

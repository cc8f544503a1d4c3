// The library's documented answers, restated for the fuzz targets to hold
// the library to (include/tlx8.h, src/hid/KorvoUsbHid.h, README).
#ifndef TLX8_TESTS_FUZZ_LIBRARY_PROMISES_H
#define TLX8_TESTS_FUZZ_LIBRARY_PROMISES_H

#include <cstdint>
#include <optional>

#include "tlx8.h"

namespace library_promises {

// The result code that a HID status becomes, as the HID header's table says.
inline int32_t ResultForHidStatus(uint32_t status) {
    switch (status) {
        case 0: return TLX8_OK;
        case 2:
        case 3:
        case 5: return TLX8_ERR_NO_DEVICE;
        case 4: return TLX8_ERR_ACCESS_DENIED;
        case 6: return TLX8_ERR_TIMEOUT;
        case 7: return TLX8_ERR_INVALID_ARGUMENT;
        case 8: return TLX8_ERR_WRITE_FAILED;
        case 9: return TLX8_ERR_READ_FAILED;
        case 10: return TLX8_ERR_BUFFER_TOO_SMALL;
        case 11: return TLX8_ERR_TOO_MANY_OPEN;
        default: return TLX8_ERR_FAILED;  // 1, and every status above 11
    }
}

// The length of the frame in a 64-byte input report: through the byte after
// its last 0x03 among positions 1 to 63, or, with none there, the text it
// starts with; nothing when no frame can be cut.
inline std::optional<uint32_t> FrameLength(const uint8_t (&report)[TLX8_REPORT_SIZE]) {
    for (uint32_t position = TLX8_REPORT_SIZE - 1; position >= 1; --position) {
        if (report[position] != 0x03) continue;
        if (position + 2 > TLX8_REPORT_SIZE) return std::nullopt;  // the byte after it is not in the report
        return position + 2;
    }
    for (uint32_t position = 0; position < TLX8_REPORT_SIZE; ++position) {
        if (report[position] == 0) return position;
    }
    return std::nullopt;
}

}  // namespace library_promises

#endif

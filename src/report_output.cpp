// Sending output reports.
#include <cstring>

#include "constants.h"
#include "result_code.h"
#include "tlx8.h"

namespace {

// The HID layer counts the report-id byte in front of the 64-byte report.
constexpr int32_t kWholeReportCount = static_cast<int32_t>(tlx8::REPORT_SIZE) + 1;

}  // namespace

extern "C" {

int32_t TLX8_CALL tlx8Write(uint32_t device, const uint8_t* data, uint32_t length, int32_t* written,
                            uint32_t timeoutMs) {
    if (length > tlx8::REPORT_SIZE) return TLX8_ERR_INVALID_ARGUMENT;
    if (data == nullptr && length > 0) return TLX8_ERR_INVALID_ARGUMENT;

    uint8_t report[tlx8::REPORT_SIZE] = {};
    if (length > 0) std::memcpy(report, data, length);

    int32_t countCell = 0;
    const HidStatus status =
        HidUsbWrite(device, report, tlx8::REPORT_SIZE, 0, written != nullptr ? &countCell : nullptr, timeoutMs);

    if (written != nullptr) {
        // A whole report sent is reported as the caller's bytes; any other count as the HID layer gave it.
        *written = countCell == kWholeReportCount ? static_cast<int32_t>(length) : countCell;
    }
    return tlx8::TranslateHidStatus(status);
}

}  // extern "C"

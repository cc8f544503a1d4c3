#include "report_input.h"

#include <cstring>

#include "result_code.h"
#include "tlx8.h"

namespace tlx8 {

bool ExtractFrame(const uint8_t (&report)[REPORT_SIZE], uint32_t& frameLength) {
    // The frame runs through the last 0x03 after position 0, and the byte after it.
    for (uint32_t position = REPORT_SIZE - 1; position >= 1; --position) {
        if (report[position] != END_OF_FRAME) continue;
        if (position + 2 > REPORT_SIZE) return false;
        frameLength = position + 2;
        return true;
    }
    // None: the text the report starts with, up to its first zero byte.
    for (uint32_t position = 0; position < REPORT_SIZE; ++position) {
        if (report[position] == 0) {
            frameLength = position;
            return true;
        }
    }
    return false;
}

}  // namespace tlx8

extern "C" {

int32_t TLX8_CALL tlx8Read(uint32_t device, uint8_t* data, uint32_t length, int32_t* received, uint32_t timeoutMs) {
    if (length > tlx8::REPORT_SIZE) return TLX8_ERR_INVALID_ARGUMENT;
    if (data == nullptr && length > 0) return TLX8_ERR_INVALID_ARGUMENT;

    uint8_t report[tlx8::REPORT_SIZE] = {};
    const HidStatus status = HidUsbRead(device, report, length, 0, received, timeoutMs);
    if (status != KORVO_HID_OK) return tlx8::TranslateHidStatus(status);

    uint32_t frameLength = 0;
    if (!tlx8::ExtractFrame(report, frameLength)) return TLX8_ERR_FAILED;

    // A frame can run one byte past what was read (the byte after a final 0x03);
    // the caller's buffer holds only `length` bytes, so the frame is cut there.
    const uint32_t copied = frameLength < length ? frameLength : length;
    if (copied > 0) std::memcpy(data, report, copied);
    if (received != nullptr) *received = static_cast<int32_t>(copied);
    return TLX8_OK;
}

}  // extern "C"

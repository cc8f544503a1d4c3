/*
 * Folds the HID layer's statuses into the library's result codes, several into one where callers
 * need no distinction.
 */
#include "result_code.h"

namespace tlx8 {

ResultCode TranslateHidStatus(HidStatus status) {
    switch (status) {
        case KORVO_HID_OK: return TLX8_OK;
        case KORVO_HID_FAILED: return TLX8_ERR_FAILED;
        // A reader not found, not open or gone looks the same to the caller.
        case KORVO_HID_NO_DEVICE:
        case KORVO_HID_NOT_OPEN:
        case KORVO_HID_DEVICE_GONE: return TLX8_ERR_NO_DEVICE;
        case KORVO_HID_ACCESS_DENIED: return TLX8_ERR_ACCESS_DENIED;
        case KORVO_HID_TIMEOUT: return TLX8_ERR_TIMEOUT;
        case KORVO_HID_INVALID_ARGUMENT: return TLX8_ERR_INVALID_ARGUMENT;
        case KORVO_HID_WRITE_FAILED: return TLX8_ERR_WRITE_FAILED;
        case KORVO_HID_READ_FAILED: return TLX8_ERR_READ_FAILED;
        case KORVO_HID_BUFFER_TOO_SMALL: return TLX8_ERR_BUFFER_TOO_SMALL;
        case KORVO_HID_TOO_MANY_OPEN: return TLX8_ERR_TOO_MANY_OPEN;
        // A status without a case of its own comes out like KORVO_HID_FAILED.
        default: return TLX8_ERR_FAILED;
    }
}

}  // namespace tlx8

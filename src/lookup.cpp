/*
 * Turns a serial number into a device index by asking the HID layer for the serial number at each
 * index in turn, and answers the exported queries by serial number from that walk. No index is
 * kept between calls: each query walks again from 0, then uses the index at once or reports why
 * there is none.
 */
#include "lookup.h"

#include "constants.h"
#include "enumeration.h"
#include "text.h"
#include "tlx8.h"

namespace tlx8 {

ResultCode FindIndexBySerialNumber(const char* serialNumber, int32_t& deviceIndex, int32_t lastIndex) {
    if (!CheckTextArgument(serialNumber)) return TLX8_ERR_INVALID_ARGUMENT;

    char scratch[TEXT_BUFFER_SIZE] = {};
    HidStatus status = KORVO_HID_OK;
    int32_t index = 0;
    bool found = false;
    for (;;) {
        status = GetHidUsbDeviceSerialNumber(index, DEVICE_FAMILY_ID, 0, scratch, TEXT_BUFFER_SIZE);
        if (status != KORVO_HID_OK) break;
        // The HID layer may leave the scratch unterminated; compare within its bounds only.
        if (EqualsBoundedText(scratch, TEXT_BUFFER_SIZE, serialNumber)) {
            found = true;
            break;
        }
        // Tested before the increment: with `lastIndex` 2, indexes 0, 1 and 2 are asked, and the
        // default maximum is never stepped past.
        if (index == lastIndex) break;
        ++index;
    }

    deviceIndex = found ? index : 0;
    // An OK status without a match means the walk stopped at `lastIndex`; a refused index passes
    // its own status on instead.
    if (status == KORVO_HID_OK && !found) return TLX8_ERR_NO_DEVICE;
    return TranslateHidStatus(status);
}

}  // namespace tlx8

extern "C" {

int32_t TLX8_CALL tlx8GetIndex(const char* serialNumber, int32_t* deviceIndex) {
    if (deviceIndex == nullptr) return TLX8_ERR_INVALID_ARGUMENT;
    return tlx8::FindIndexBySerialNumber(serialNumber, *deviceIndex);
}

int32_t TLX8_CALL tlx8GetDescriptionBySerialNumber(const char* serialNumber, char* text) {
    int32_t index = 0;
    const tlx8::ResultCode found = tlx8::FindIndexBySerialNumber(serialNumber, index);
    if (found != TLX8_OK) return found;
    return tlx8::GetProductText(index, 0, text);
}

int32_t TLX8_CALL tlx8GetPort(const char* serialNumber, char* portText) {
    if (portText == nullptr) return TLX8_ERR_INVALID_ARGUMENT;
    int32_t index = 0;
    const tlx8::ResultCode found = tlx8::FindIndexBySerialNumber(serialNumber, index);
    // Written on a failed lookup too, as "?", so the caller's buffer holds terminated text either
    // way.
    tlx8::FormatIntoBuffer(portText, tlx8::PORT_TEXT_SIZE, "%s", found == TLX8_OK ? "USB-HID" : "?");
    return found;
}

int32_t TLX8_CALL tlx8GetDeviceType(const char* serialNumber, int32_t* deviceType) {
    if (deviceType == nullptr) return TLX8_ERR_INVALID_ARGUMENT;
    int32_t index = 0;
    const tlx8::ResultCode found = tlx8::FindIndexBySerialNumber(serialNumber, index);
    *deviceType = found == TLX8_OK ? TLX8_DEVICE_TYPE_USB_HID : 0;
    return found;
}

}  // extern "C"

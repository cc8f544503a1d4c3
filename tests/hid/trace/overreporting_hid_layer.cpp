// A HID layer for the trace layer's tests that reports more than it did: a
// read fills the buffer it is given with 0xA0, 0xA1, ... and says it placed
// as many bytes as the device value, whatever the buffer's length. The other
// operations do the least a layer does.
#include <cstdint>

#include "hid/KorvoUsbHid.h"

extern "C" {

int32_t KORVO_HID_CALL GetHidUsbDeviceCount(uint16_t, uint16_t) { return 1; }

HidStatus KORVO_HID_CALL GetHidUsbDeviceSerialNumber(int32_t, uint16_t, uint16_t, char*, uint32_t) {
    return KORVO_HID_FAILED;
}

HidStatus KORVO_HID_CALL GetHidUsbDeviceProduct(int32_t, uint16_t, uint16_t, char*, uint32_t) {
    return KORVO_HID_FAILED;
}

HidStatus KORVO_HID_CALL HidUsbOpenDevice(uint32_t* device, uint32_t, uint16_t, uint16_t, uint32_t) {
    if (device == nullptr) return KORVO_HID_INVALID_ARGUMENT;
    *device = 1;
    return KORVO_HID_OK;
}

HidStatus KORVO_HID_CALL HidUsbCloseDevice(uint32_t) { return KORVO_HID_OK; }

HidStatus KORVO_HID_CALL HidUsbWrite(uint32_t, const uint8_t*, uint32_t length, uint32_t, int32_t* count, uint32_t) {
    if (count != nullptr) *count = static_cast<int32_t>(length);
    return KORVO_HID_OK;
}

HidStatus KORVO_HID_CALL HidUsbRead(uint32_t device, uint8_t* buffer, uint32_t length, uint32_t, int32_t* count,
                                    uint32_t) {
    if (buffer == nullptr) return KORVO_HID_INVALID_ARGUMENT;
    for (uint32_t i = 0; i < length; ++i) buffer[i] = static_cast<uint8_t>(0xA0 + i);
    if (count != nullptr) *count = static_cast<int32_t>(device);
    return KORVO_HID_OK;
}

}  // extern "C"

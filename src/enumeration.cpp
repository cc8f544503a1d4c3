#include "enumeration.h"

#include "constants.h"
#include "text.h"
#include "tlx8.h"

namespace tlx8 {
namespace {

using TextQuery = HidStatus(KORVO_HID_CALL*)(int32_t, uint16_t, uint16_t, char*, uint32_t);

// Serial numbers and product texts share one procedure: check the caller's
// buffer as it is, then let the HID layer write into it.
ResultCode QueryText(TextQuery query, int32_t deviceIndex, uint16_t modelId, char* text) {
    if (!CheckTextArgument(text)) return TLX8_ERR_INVALID_ARGUMENT;
    return TranslateHidStatus(query(deviceIndex, DEVICE_FAMILY_ID, modelId, text, TEXT_BUFFER_SIZE));
}

}  // namespace

ResultCode GetProductText(int32_t deviceIndex, uint16_t modelId, char* text) {
    return QueryText(GetHidUsbDeviceProduct, deviceIndex, modelId, text);
}

}  // namespace tlx8

extern "C" {

int32_t TLX8_CALL tlx8GetDeviceCount(int32_t* count, uint16_t modelId) {
    if (count == nullptr) return TLX8_ERR_INVALID_ARGUMENT;
    *count = GetHidUsbDeviceCount(tlx8::DEVICE_FAMILY_ID, modelId);
    return *count == 0 ? TLX8_ERR_NO_DEVICE : TLX8_OK;
}

int32_t TLX8_CALL tlx8GetSerialNumber(int32_t deviceIndex, uint16_t modelId, char* text) {
    return tlx8::QueryText(GetHidUsbDeviceSerialNumber, deviceIndex, modelId, text);
}

int32_t TLX8_CALL tlx8GetDescriptionByIndex(int32_t deviceIndex, uint16_t modelId, char* text) {
    return tlx8::GetProductText(deviceIndex, modelId, text);
}

}  // extern "C"

// A HID layer for the trace layer's tests that passes every call on to the
// trace layer (TRACE_TEST_TRACE_LAYER, the very file a host linked against it
// has loaded), found by the loader at run time: nothing in its own file tells
// that it leads back to a trace layer.
#include <cstdint>
#include <string>

#include "hid/KorvoUsbHid.h"
#include "platform/shared_module.h"

namespace {

template <typename Function>
Function TraceLayerOperation(const char* name) {
    static const korvo_platform::ModuleHandle layer = [] {
        std::string error;
        return korvo_platform::LoadModule(TRACE_TEST_TRACE_LAYER, error);
    }();
    return layer != nullptr ? reinterpret_cast<Function>(korvo_platform::ModuleFunction(layer, name)) : nullptr;
}

#define KORVO_PASS_ON(name, failure, ...)                               \
    const auto operation = TraceLayerOperation<decltype(&name)>(#name); \
    return operation != nullptr ? operation(__VA_ARGS__) : failure

}  // namespace

extern "C" {

int32_t KORVO_HID_CALL GetHidUsbDeviceCount(uint16_t familyId, uint16_t modelId) {
    KORVO_PASS_ON(GetHidUsbDeviceCount, 0, familyId, modelId);
}

HidStatus KORVO_HID_CALL GetHidUsbDeviceSerialNumber(int32_t index, uint16_t familyId, uint16_t modelId, char* text,
                                                     uint32_t capacity) {
    KORVO_PASS_ON(GetHidUsbDeviceSerialNumber, KORVO_HID_FAILED, index, familyId, modelId, text, capacity);
}

HidStatus KORVO_HID_CALL GetHidUsbDeviceProduct(int32_t index, uint16_t familyId, uint16_t modelId, char* text,
                                                uint32_t capacity) {
    KORVO_PASS_ON(GetHidUsbDeviceProduct, KORVO_HID_FAILED, index, familyId, modelId, text, capacity);
}

HidStatus KORVO_HID_CALL HidUsbOpenDevice(uint32_t* device, uint32_t flags, uint16_t familyId, uint16_t modelId,
                                          uint32_t index) {
    KORVO_PASS_ON(HidUsbOpenDevice, KORVO_HID_FAILED, device, flags, familyId, modelId, index);
}

HidStatus KORVO_HID_CALL HidUsbCloseDevice(uint32_t device) {
    KORVO_PASS_ON(HidUsbCloseDevice, KORVO_HID_FAILED, device);
}

HidStatus KORVO_HID_CALL HidUsbWrite(uint32_t device, const uint8_t* report, uint32_t length, uint32_t reportId,
                                     int32_t* count, uint32_t timeoutMs) {
    KORVO_PASS_ON(HidUsbWrite, KORVO_HID_FAILED, device, report, length, reportId, count, timeoutMs);
}

HidStatus KORVO_HID_CALL HidUsbRead(uint32_t device, uint8_t* buffer, uint32_t length, uint32_t reportId,
                                    int32_t* count, uint32_t timeoutMs) {
    KORVO_PASS_ON(HidUsbRead, KORVO_HID_FAILED, device, buffer, length, reportId, count, timeoutMs);
}

}  // extern "C"

// The HID layer that the trace layer forwards every call to.
#ifndef KORVO_HID_TRACE_FORWARD_TARGET_H
#define KORVO_HID_TRACE_FORWARD_TARGET_H

#include "hid/KorvoUsbHid.h"

namespace korvo_hid_trace {

// The seven operations of the layer underneath.
struct HidOperations {
    decltype(&GetHidUsbDeviceCount) count = nullptr;
    decltype(&GetHidUsbDeviceSerialNumber) serialNumber = nullptr;
    decltype(&GetHidUsbDeviceProduct) product = nullptr;
    decltype(&HidUsbOpenDevice) open = nullptr;
    decltype(&HidUsbCloseDevice) close = nullptr;
    decltype(&HidUsbWrite) write = nullptr;
    decltype(&HidUsbRead) read = nullptr;
};

// The layer the settings name, loaded on the first call. Null when it is no
// regular file, cannot be loaded, lacks an operation or is a trace layer
// (this one, a copy, or any other); the trace then says why, once, and every
// call fails.
const HidOperations* ForwardTarget();

}  // namespace korvo_hid_trace

#endif

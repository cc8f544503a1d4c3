// The few hidapi calls the hidapi backend makes, its own waits on the device
// nodes, and the watch on them, behind an interface so that the backend's
// own logic runs in tests against a scripted stand-in.
#ifndef KORVO_HID_HIDAPI_HID_API_H
#define KORVO_HID_HIDAPI_HID_API_H

#include <hidapi.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "hid/common/backend.h"

namespace korvo_hid {

// One device node opened for the backend; destroying it closes it. A read
// and a write may run at once on two threads; two reads, or two writes, at
// once may not. Its owner serialises each kind.
class HidApiDevice {
public:
    virtual ~HidApiDevice() = default;
    // As hid_write: the bytes written (data[0] is the report id), or -1.
    virtual int Write(const uint8_t* data, size_t length) = 0;
    // Waits at most `milliseconds` for one input report: its bytes, 0 when
    // none came in time or the wait was cut short (Wake(), a signal), or -1.
    virtual int ReadTimeout(uint8_t* data, size_t length, int milliseconds) = 0;
    // Ends a ReadTimeout under way at once, and has every later one return
    // 0 at once. From any thread.
    virtual void Wake() = 0;
    // After a call returned -1: whether the kernel said that the device is
    // gone (hidraw hangs up on a waiting read and refuses writes with ENODEV
    // once its device is removed). False when it did not say so.
    virtual bool Disconnected() const = 0;
    // As hid_get_device_info: what the opened node belongs to, kept by the
    // device; null when that cannot be told.
    virtual const hid_device_info* Info() = 0;
};

// What a device node's state says about a failed call on it.
enum class NodeState {
    Present,       // the node is there and open to us, or nothing better is known
    Missing,       // the node is gone: the device was unplugged
    AccessDenied,  // the node is there but we may not open it
};

class HidApi {
public:
    virtual ~HidApi() = default;
    // Starts watching for hidraw devices added or removed; null when they
    // cannot be watched.
    virtual std::unique_ptr<DeviceMonitor> WatchDevices() = 0;
    // As hid_enumerate(vendorId, 0); the list goes back through FreeEnumeration.
    virtual hid_device_info* Enumerate(uint16_t vendorId) = 0;
    virtual void FreeEnumeration(hid_device_info* devices) = 0;
    // Opens the node, described as hid_get_device_info would describe it
    // after hid_open_path; null when the device could not be opened.
    virtual std::unique_ptr<HidApiDevice> OpenPath(const std::string& path) = 0;
    // The state of the device node at `path` now, asked after a call on it
    // failed: hidapi's own error texts do not tell an unplugged device from
    // others.
    virtual NodeState Probe(const std::string& path) = 0;
};

// The real hidapi (hidraw), initialised once. It lists devices; an opened
// node is a descriptor of our own, described by the kernel, whose wait a
// Wake() ends (hidapi has no way to end a waiting read).
HidApi& RealHidApi();

}  // namespace korvo_hid

#endif

// Hidraw devices added and removed, as the kernel announces them, through
// libudev's monitor.
#ifndef KORVO_HID_HIDAPI_UDEV_MONITOR_H
#define KORVO_HID_HIDAPI_UDEV_MONITOR_H

#include <memory>

#include "hid/common/backend.h"

namespace korvo_hid {

// A monitor of the kernel's own uevents for the hidraw subsystem: they come
// with or without udevd (udevd's own events would not, in a system without
// it). Null when the monitor cannot be made, for instance where netlink is
// not open to us.
std::unique_ptr<DeviceMonitor> WatchHidrawDevices();

}  // namespace korvo_hid

#endif

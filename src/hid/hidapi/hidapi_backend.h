// The HID backend for real readers, on hidapi: enumeration lists every HID
// interface of the vendor (one device may have several), and an open
// interface moves reports through its hidraw node.
//
// Real readers (hidapi on Linux's hidraw):
//   - Every HID interface of the vendor counts as a device: a reader with
//     two interfaces has two indexes. Indexes follow the order of the
//     hidraw device paths as texts (hidraw10 before hidraw2).
//   - Serial numbers and product texts are the USB strings; a reader
//     without one has an empty text.
//   - The list hears of hidraw devices added and removed from the kernel's
//     own events (libudev's monitor, with or without udevd); where that
//     monitor cannot be made, every query walks the bus again.
//   - Open: KORVO_HID_NO_DEVICE when the device was unplugged since it was
//     listed or another device has its node now, KORVO_HID_ACCESS_DENIED
//     when its hidraw node may not be opened (udev/70-korvo-tlx8.rules
//     grants access; right after a plug-in udevd may not have applied it
//     yet), KORVO_HID_FAILED when it is refused otherwise.
//   - Write: one write of the report-id byte and the report to the hidraw
//     node (as hid_write does); the count stored is what went out (65 for
//     a 64-byte report). Fewer bytes
//     is KORVO_HID_WRITE_FAILED with that count, a failed write
//     KORVO_HID_WRITE_FAILED with 0. The kernel driver, not `timeoutMs`,
//     bounds how long a write takes.
//   - Read: no report within `timeoutMs` is KORVO_HID_TIMEOUT, a failed
//     read KORVO_HID_READ_FAILED. Two reads on one value take turns.
//   - A write or read that fails because the reader was unplugged is
//     KORVO_HID_DEVICE_GONE, and so is every later write or read on that
//     value until it is closed. The layer knows it from the kernel's own
//     sign (a hang-up of the waiting read, ENODEV on a write) or, failing
//     that, from the device node vanishing within 250 ms of the failure.
//   - A read waits on the node for its whole timeout in one wait, with no
//     wakeups in between; closing wakes a read under way at once.
#ifndef KORVO_HID_HIDAPI_HIDAPI_BACKEND_H
#define KORVO_HID_HIDAPI_HIDAPI_BACKEND_H

#include "hid/common/backend.h"
#include "hid_api.h"

namespace korvo_hid {

class HidapiBackend : public Backend {
public:
    explicit HidapiBackend(HidApi& api) : api_(api) {}

    // The hidraw nodes added and removed, as the seam watches them.
    std::unique_ptr<DeviceMonitor> WatchDevices() override;
    // Missing USB strings are empty texts.
    std::vector<DeviceInfo> Enumerate(uint16_t vendorId) override;
    // Opens the node once, for reading and writing. A device that cannot
    // be opened gives KORVO_HID_NO_DEVICE when its node is gone (unplugged
    // since it was listed), KORVO_HID_ACCESS_DENIED when its node may not be
    // opened, KORVO_HID_FAILED otherwise; one that cannot tell what it is,
    // KORVO_HID_NO_DEVICE.
    HidStatus Open(const DeviceInfo& device, std::unique_ptr<Connection>& connection, DeviceIdentity& opened) override;

private:
    // The status of an open of `path` that failed.
    HidStatus OpenFailure(const std::string& path);

    HidApi& api_;
};

}  // namespace korvo_hid

#endif

// The HID backend for real readers, on hidapi: enumeration lists every HID
// interface of the vendor (one device may have several), and an open
// interface moves reports through hidapi.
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
    HidStatus Open(const DeviceInfo& device, std::unique_ptr<Connection>& connection,
                   DeviceIdentity& opened) override;

private:
    // The status of an open of `path` that failed.
    HidStatus OpenFailure(const std::string& path);

    HidApi& api_;
};

}  // namespace korvo_hid

#endif

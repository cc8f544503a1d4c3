// The HID layer's backend for simulated readers: no hardware needed.
#ifndef KORVO_HID_SIM_SIM_BACKEND_H
#define KORVO_HID_SIM_SIM_BACKEND_H

#include "hid/common/backend.h"

namespace korvo_hid {

// The readers of SimReaders(), each opening as a loopback connection. The
// set never changes while the process runs, so it is walked once.
class SimBackend : public Backend {
public:
    std::unique_ptr<DeviceMonitor> WatchDevices() override;
    std::vector<DeviceInfo> Enumerate(uint16_t vendorId) override;
    HidStatus Open(const DeviceInfo& device, std::unique_ptr<Connection>& connection,
                   DeviceIdentity& opened) override;
};

}  // namespace korvo_hid

#endif

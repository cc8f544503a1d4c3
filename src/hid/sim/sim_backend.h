// The HID layer's backend for simulated readers: no hardware needed.
#ifndef KORVO_HID_SIM_SIM_BACKEND_H
#define KORVO_HID_SIM_SIM_BACKEND_H

#include "hid/common/backend.h"

namespace korvo_hid {

// The readers of SimReaders(), each opening as a loopback connection.
class SimBackend : public Backend {
public:
    std::vector<DeviceInfo> Enumerate(uint16_t vendorId) override;
    HidStatus Open(const DeviceInfo& device, std::unique_ptr<Connection>& connection) override;
};

}  // namespace korvo_hid

#endif

#include "sim_backend.h"

#include "loopback_connection.h"
#include "sim_readers.h"

namespace korvo_hid {

std::vector<DeviceInfo> SimBackend::Enumerate(uint16_t vendorId) {
    std::vector<DeviceInfo> readers;
    for (const DeviceInfo& reader : SimReaders()) {
        if (reader.vendorId == vendorId) readers.push_back(reader);
    }
    return readers;
}

HidStatus SimBackend::Open(const DeviceInfo& device, std::unique_ptr<Connection>& connection) {
    const std::optional<SimCard> card = SimCardOf(device.path);
    connection = card ? std::make_unique<LoopbackConnection>(*card) : std::make_unique<LoopbackConnection>();
    return KORVO_HID_OK;
}

}  // namespace korvo_hid

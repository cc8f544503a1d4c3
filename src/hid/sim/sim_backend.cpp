/*
 * Serves simulated readers by scanning the list SimReaders() returns: enumeration filters it by
 * vendor, and opening looks up the path that enumeration reported.
 */
#include "sim_backend.h"

#include "loopback_connection.h"
#include "sim_readers.h"

namespace korvo_hid {

std::unique_ptr<DeviceMonitor> SimBackend::WatchDevices() { return std::make_unique<FixedDevices>(); }

std::vector<DeviceInfo> SimBackend::Enumerate(uint16_t vendorId) {
    std::vector<DeviceInfo> readers;
    for (const DeviceInfo& reader : SimReaders()) {
        if (reader.vendorId == vendorId) readers.push_back(reader);
    }
    return readers;
}

HidStatus SimBackend::Open(const DeviceInfo& device, std::unique_ptr<Connection>& connection, DeviceIdentity& opened) {
    for (const DeviceInfo& reader : SimReaders()) {
        if (reader.path != device.path) continue;
        // Only the path of the caller's DeviceInfo is used; the identity is copied from the list
        // entry.
        opened = DeviceIdentity{reader.vendorId, reader.productId, reader.serialNumber};
        const std::optional<SimCard> card = SimCardOf(device.path);
        connection = card ? std::make_unique<LoopbackConnection>(*card) : std::make_unique<LoopbackConnection>();
        return KORVO_HID_OK;
    }
    // An unknown path leaves both outputs untouched.
    return KORVO_HID_NO_DEVICE;
}

}  // namespace korvo_hid

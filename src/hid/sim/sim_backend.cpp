// The HID layer's backend for simulated readers: no hardware needed.
#include <memory>

#include "hid/common/backend.h"
#include "loopback_connection.h"
#include "sim_readers.h"

namespace korvo_hid {
namespace {

class SimBackend : public Backend {
public:
    std::vector<DeviceInfo> Enumerate(uint16_t vendorId) override {
        std::vector<DeviceInfo> readers;
        for (const DeviceInfo& reader : SimReaders()) {
            if (reader.vendorId == vendorId) readers.push_back(reader);
        }
        return readers;
    }

    HidStatus Open(const DeviceInfo& /*device*/, std::unique_ptr<Connection>& connection) override {
        connection = std::make_unique<LoopbackConnection>();
        return KORVO_HID_OK;
    }
};

}  // namespace

Backend& TheBackend() {
    static SimBackend backend;
    return backend;
}

}  // namespace korvo_hid

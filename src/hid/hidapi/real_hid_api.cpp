// The seam's real side: hidapi's hidraw backend and the device nodes it opens.
#include <unistd.h>

#include <cerrno>
#include <mutex>

#include "hid_api.h"

namespace korvo_hid {
namespace {

class RealDevice : public HidApiDevice {
public:
    explicit RealDevice(hid_device* device) : device_(device) {}
    ~RealDevice() override { hid_close(device_); }
    RealDevice(const RealDevice&) = delete;
    RealDevice& operator=(const RealDevice&) = delete;

    int Write(const uint8_t* data, size_t length) override { return hid_write(device_, data, length); }
    int ReadTimeout(uint8_t* data, size_t length, int milliseconds) override {
        return hid_read_timeout(device_, data, length, milliseconds);
    }

private:
    hid_device* device_;
};

class Hidraw : public HidApi {
public:
    Hidraw() { hid_init(); }

    // hidapi keeps its last global error in one unguarded variable, which
    // enumeration and opening replace: those calls take turns.
    hid_device_info* Enumerate(uint16_t vendorId) override {
        std::lock_guard<std::mutex> lock(globalState_);
        return hid_enumerate(vendorId, 0);
    }

    void FreeEnumeration(hid_device_info* devices) override {
        std::lock_guard<std::mutex> lock(globalState_);
        hid_free_enumeration(devices);
    }

    std::unique_ptr<HidApiDevice> OpenPath(const std::string& path) override {
        std::lock_guard<std::mutex> lock(globalState_);
        hid_device* device = hid_open_path(path.c_str());
        if (device == nullptr) return nullptr;
        return std::make_unique<RealDevice>(device);
    }

    NodeState Probe(const std::string& path) override {
        if (::access(path.c_str(), R_OK | W_OK) == 0) return NodeState::Present;
        switch (errno) {
            case ENOENT:
            case ENOTDIR:
            case ENODEV:
            case ENXIO: return NodeState::Missing;
            case EACCES:
            case EPERM:
            case EROFS: return NodeState::AccessDenied;
            default: return NodeState::Present;
        }
    }

private:
    std::mutex globalState_;
};

}  // namespace

HidApi& RealHidApi() {
    static Hidraw api;
    return api;
}

}  // namespace korvo_hid

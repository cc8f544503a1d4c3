// The seam's real side: hidapi's hidraw backend and the device nodes it opens.
#include <unistd.h>

#include <cerrno>
#include <cwchar>
#include <mutex>

#include "hid_api.h"
#include "udev_monitor.h"

namespace korvo_hid {
namespace {

class RealDevice : public HidApiDevice {
public:
    explicit RealDevice(hid_device* device) : device_(device) {}
    ~RealDevice() override { hid_close(device_); }
    RealDevice(const RealDevice&) = delete;
    RealDevice& operator=(const RealDevice&) = delete;

    int Write(const uint8_t* data, size_t length) override {
        errno = 0;
        const int written = hid_write(device_, data, length);
        disconnected_ = written < 0 && errno == ENODEV;
        return written;
    }

    int ReadTimeout(uint8_t* data, size_t length, int milliseconds) override {
        errno = 0;
        const int read = hid_read_timeout(device_, data, length, milliseconds);
        if (read >= 0) return read;
        // hidapi reports hidraw's hang-up, its sign of a removed device, in
        // these words.
        disconnected_ = std::wcsstr(hid_error(device_), L"device disconnected") != nullptr;
        // A signal that cut the wait short is no failure: nothing came yet.
        if (!disconnected_ && errno == EINTR) return 0;
        return read;
    }

    bool Disconnected() const override { return disconnected_; }

    const hid_device_info* Info() override { return hid_get_device_info(device_); }

private:
    hid_device* device_;
    bool disconnected_ = false;
};

class Hidraw : public HidApi {
public:
    Hidraw() { hid_init(); }

    std::unique_ptr<DeviceMonitor> WatchDevices() override { return WatchHidrawDevices(); }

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

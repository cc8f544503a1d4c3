// The seam's real side: hidapi's hidraw backend lists the device nodes; an
// opened node is a descriptor of our own, which the kernel describes and
// reports move through.
#include <fcntl.h>
#include <linux/hidraw.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <string>
#include <utility>

#include "hid_api.h"
#include "udev_monitor.h"

namespace korvo_hid {
namespace {

// A file descriptor, closed with its owner.
class OwnedFd {
public:
    explicit OwnedFd(int fd) : fd_(fd) {}
    ~OwnedFd() {
        if (fd_ >= 0) ::close(fd_);
    }
    OwnedFd(OwnedFd&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    OwnedFd(const OwnedFd&) = delete;
    OwnedFd& operator=(const OwnedFd&) = delete;
    OwnedFd& operator=(OwnedFd&&) = delete;
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }

private:
    int fd_;
};

// What the opened node belongs to, as the kernel tells it: the ids and the
// serial number (the HID device's "uniq") from which hidapi's listing takes
// its own, converted to wide text as hidapi converts it. Only the fields the
// backend reads are filled. hidapi's hid_get_device_info would tell the same
// after a walk of udev and sysfs, which makes an open forty times slower.
class Description {
public:
    explicit Description(int node) {
        hidraw_devinfo ids{};
        char uniq[256] = {};
        const int length = ::ioctl(node, HIDIOCGRAWUNIQ(sizeof uniq - 1), uniq);
        if (::ioctl(node, HIDIOCGRAWINFO, &ids) < 0 || length < 0) return;
        const size_t wide = std::mbstowcs(nullptr, uniq, 0);
        if (wide != static_cast<size_t>(-1)) {
            serialNumber_.resize(wide);
            std::mbstowcs(serialNumber_.data(), uniq, wide + 1);
        }
        info_.vendor_id = static_cast<unsigned short>(ids.vendor);
        info_.product_id = static_cast<unsigned short>(ids.product);
        info_.serial_number = serialNumber_.data();
        known_ = true;
    }
    Description(const Description&) = delete;
    Description& operator=(const Description&) = delete;
    const hid_device_info* get() const { return known_ ? &info_ : nullptr; }

private:
    std::wstring serialNumber_;
    hid_device_info info_{};
    bool known_ = false;
};

// hidapi would do the same reads and writes on its own descriptor, but its
// read cannot be woken: a close would have to wait for the read's timeout,
// or reads would have to wait in slices and wake up all the time. This one
// waits on the node and on an eventfd that Wake() signals.
class RealDevice : public HidApiDevice {
public:
    RealDevice(OwnedFd node, OwnedFd wake)
        : node_(std::move(node)), wake_(std::move(wake)), description_(node_.get()) {}

    int Write(const uint8_t* data, size_t length) override {
        const ssize_t written = ::write(node_.get(), data, length);
        if (written >= 0) return static_cast<int>(written);
        if (errno == ENODEV) disconnected_ = true;
        return -1;
    }

    int ReadTimeout(uint8_t* data, size_t length, int milliseconds) override {
        pollfd ready[2] = {{node_.get(), POLLIN, 0}, {wake_.get(), POLLIN, 0}};
        const int count = ::poll(ready, 2, milliseconds);
        // A signal that cut the wait short is no failure: nothing came yet.
        if (count < 0) return errno == EINTR ? 0 : -1;
        if (count == 0 || ready[1].revents != 0) return 0;
        // hidraw hangs up on its readers once its device is removed.
        if ((ready[0].revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) {
            disconnected_ = true;
            return -1;
        }
        const ssize_t read = ::read(node_.get(), data, length);
        if (read >= 0) return static_cast<int>(read);
        if (errno == EAGAIN || errno == EINTR) return 0;
        // hidraw's read of a removed device.
        if (errno == EIO || errno == ENODEV) disconnected_ = true;
        return -1;
    }

    void Wake() override {
        const uint64_t one = 1;
        // Fails only when the counter is full, and then it is signalled anyway.
        if (::write(wake_.get(), &one, sizeof one) < 0) return;
    }

    bool Disconnected() const override { return disconnected_; }

    const hid_device_info* Info() override { return description_.get(); }

private:
    OwnedFd node_;
    OwnedFd wake_;
    Description description_;
    std::atomic<bool> disconnected_{false};
};

class Hidraw : public HidApi {
public:
    Hidraw() { hid_init(); }

    std::unique_ptr<DeviceMonitor> WatchDevices() override { return WatchHidrawDevices(); }

    // hidapi keeps its last global error in one unguarded variable, which
    // enumeration replaces: those calls take turns.
    hid_device_info* Enumerate(uint16_t vendorId) override {
        std::lock_guard<std::mutex> lock(globalState_);
        return hid_enumerate(vendorId, 0);
    }

    void FreeEnumeration(hid_device_info* devices) override {
        std::lock_guard<std::mutex> lock(globalState_);
        hid_free_enumeration(devices);
    }

    std::unique_ptr<HidApiDevice> OpenPath(const std::string& path) override {
        OwnedFd node(::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
        if (!node.valid()) return nullptr;
        OwnedFd wake(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC));
        if (!wake.valid()) return nullptr;
        return std::make_unique<RealDevice>(std::move(node), std::move(wake));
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

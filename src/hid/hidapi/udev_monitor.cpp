#include "udev_monitor.h"

#include <libudev.h>
#include <poll.h>

#include <cerrno>

namespace korvo_hid {
namespace {

struct UdevRelease {
    void operator()(udev* context) const { udev_unref(context); }
    void operator()(udev_monitor* monitor) const { udev_monitor_unref(monitor); }
    void operator()(udev_device* device) const { udev_device_unref(device); }
};

class UdevMonitor : public DeviceMonitor {
public:
    UdevMonitor(std::unique_ptr<udev, UdevRelease> context, std::unique_ptr<udev_monitor, UdevRelease> monitor)
        : context_(std::move(context)), monitor_(std::move(monitor)) {}

    bool Changed() override {
        // Asked first without receiving, so that a query with nothing
        // pending makes one system call and allocates nothing.
        pollfd pending{udev_monitor_get_fd(monitor_.get()), POLLIN, 0};
        const int ready = ::poll(&pending, 1, 0);
        if (ready == 0) return false;
        // A failed poll, or a socket that overflowed, may hide events.
        bool changed = ready < 0 || (pending.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0;
        for (;;) {
            errno = 0;
            const std::unique_ptr<udev_device, UdevRelease> device(udev_monitor_receive_device(monitor_.get()));
            if (!device) {
                // EAGAIN: every pending event was read (those of other
                // subsystems are dropped by the filter on the way).
                if (errno != EAGAIN && errno != EWOULDBLOCK) changed = true;
                return changed;
            }
            changed = true;
        }
    }

private:
    std::unique_ptr<udev, UdevRelease> context_;
    std::unique_ptr<udev_monitor, UdevRelease> monitor_;
};

}  // namespace

std::unique_ptr<DeviceMonitor> WatchHidrawDevices() {
    std::unique_ptr<udev, UdevRelease> context(udev_new());
    if (!context) return nullptr;
    std::unique_ptr<udev_monitor, UdevRelease> monitor(udev_monitor_new_from_netlink(context.get(), "kernel"));
    if (!monitor) return nullptr;
    if (udev_monitor_filter_add_match_subsystem_devtype(monitor.get(), "hidraw", nullptr) < 0) return nullptr;
    if (udev_monitor_enable_receiving(monitor.get()) < 0) return nullptr;
    return std::make_unique<UdevMonitor>(std::move(context), std::move(monitor));
}

}  // namespace korvo_hid

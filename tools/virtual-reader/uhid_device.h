// One HID device made through the kernel's uhid driver: it exists while this
// object does.
#ifndef TLX8_VIRTUAL_UHID_DEVICE_H
#define TLX8_VIRTUAL_UHID_DEVICE_H

#include <linux/uhid.h>

#include <memory>
#include <string>

#include "reader_description.h"
#include "reports.h"

namespace tlx8_virtual {

// Where uhid is found when nothing else is said.
constexpr const char* kDefaultUhidPath = "/dev/uhid";

class UhidDevice {
public:
    // Opens `uhidPath` and creates a device as `description` describes (bus USB,
    // version 0). Null, with a one-line `error` that says what to do, when
    // that fails.
    static std::unique_ptr<UhidDevice> Create(const std::string& uhidPath, const ReaderDescription& description,
                                              std::string& error);
    // Only opens `uhidPath` and closes it again: whether devices can be made.
    static bool CanOpen(const std::string& uhidPath, std::string& error);

    // Destroys the device; the kernel has removed it when this returns.
    ~UhidDevice();
    UhidDevice(const UhidDevice&) = delete;
    UhidDevice& operator=(const UhidDevice&) = delete;

    // For poll(): readable when the kernel has an event for this device.
    int fd() const { return fd_; }

    // Takes the next event; false when there is none or the read failed.
    bool ReadEvent(uhid_event& event);
    // Sends one input report; false when the kernel refused it (the device
    // has not been started, or has been stopped).
    bool SendInput(const Report& report);
    // Refuses a request for a feature report (the reader has none).
    void RefuseReport(const uhid_event& request);

private:
    explicit UhidDevice(int fd) : fd_(fd) {}
    static int Open(const std::string& uhidPath, std::string& error);
    bool Send(const uhid_event& event);

    int fd_;
};

}  // namespace tlx8_virtual

#endif

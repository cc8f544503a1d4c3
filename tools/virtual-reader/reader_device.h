// What a virtual reader is plugged in through: the kernel's uhid driver or a
// USB gadget. The reader's behaviour, its commands and its lines are the
// same whichever carries its reports.
#ifndef TLX8_VIRTUAL_READER_DEVICE_H
#define TLX8_VIRTUAL_READER_DEVICE_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "reader_description.h"
#include "reports.h"

namespace tlx8_virtual {

// What a device hands its reader while it takes the kernel's events.
struct DeviceEvents {
    // "opened" or "closed": the first host opened the node, the last closed it.
    std::function<void(const std::string& what)> note;
    // One output report as the kernel hands it over: the report-id byte first.
    std::function<void(const uint8_t* report, size_t size)> output;
};

// One plugged-in reader's device: the reader is plugged in while it exists.
class ReaderDevice {
public:
    virtual ~ReaderDevice() = default;
    // For poll(): readable when the kernel has something for the device.
    virtual int fd() const = 0;
    // Input reports wait to be sent: poll for writing too.
    virtual bool WantsToWrite() const { return false; }
    // Whether a host can take input reports now.
    virtual bool Started() const = 0;
    // Takes every event there is (and sends what waits to be sent).
    virtual void HandleEvents(const DeviceEvents& events) = 0;
    // Sends one input report, or queues it; false when it is lost.
    virtual bool SendInput(const Report& report) = 0;
};

// Makes the devices of one kind.
class ReaderBackend {
public:
    virtual ~ReaderBackend() = default;
    // Whether readers can be plugged in at all; a one-line `error` that says
    // what to do when not.
    virtual bool Usable(std::string& error) const = 0;
    // Plugs a reader in: null, with a one-line `error`, when that fails.
    virtual std::unique_ptr<ReaderDevice> Plug(const ReaderDescription& description, std::string& error) = 0;
};

}  // namespace tlx8_virtual

#endif

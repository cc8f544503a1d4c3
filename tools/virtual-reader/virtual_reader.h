// One virtual reader: plugged in while it has a device (uhid or USB gadget),
// answering the output reports that the kernel hands it, and sending card
// frames on time.
#ifndef TLX8_VIRTUAL_VIRTUAL_READER_H
#define TLX8_VIRTUAL_VIRTUAL_READER_H

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "reader_description.h"
#include "reader_device.h"

namespace tlx8_virtual {

using Clock = std::chrono::steady_clock;

// Receives the lines that describe what a reader does (for --verbose).
using EventLine = std::function<void(const std::string&)>;

class VirtualReader {
public:
    enum class State {
        Unplugged,
        Plugging,  // the device exists, its hidraw node not yet
        Plugged,   // its hidraw node exists
    };

    explicit VirtualReader(ReaderDescription description) : description_(std::move(description)) {}

    const ReaderDescription& description() const { return description_; }
    State state() const { return state_; }
    // The hidraw node while plugged in.
    const std::string& node() const { return node_; }
    // The device's descriptor while plugged in or plugging, -1 otherwise.
    int fd() const { return device_ ? device_->fd() : -1; }
    // Input reports wait for the host to take them.
    bool WantsToWrite() const { return device_ && device_->WantsToWrite(); }

    // Creates the device; the reader is plugging until its node shows.
    bool Plug(ReaderBackend& backend, std::string& error);
    // Destroys the device: the kernel removes the reader at once.
    void Unplug();

    // Looks for the hidraw node while plugging; true when it has just been found.
    bool CheckNode();
    // Plugging for longer than this without a node is a failure.
    bool PluggingTooLong(Clock::time_point now) const;

    // Takes every event the kernel has for the device and answers it.
    void HandleEvents(const EventLine& event);
    // Sends a card frame when one is due. The time when it wants to be called
    // next, or Clock::time_point::max().
    Clock::time_point Tick(Clock::time_point now, const EventLine& event);

private:
    void SendInput(const Report& report, const EventLine& event);

    ReaderDescription description_;
    State state_ = State::Unplugged;
    std::unique_ptr<ReaderDevice> device_;
    std::string node_;
    uint32_t framesSent_ = 0;  // card frames since the start, for numbered frames
    Clock::time_point plugTime_;
    Clock::time_point nextCard_;
};

}  // namespace tlx8_virtual

#endif

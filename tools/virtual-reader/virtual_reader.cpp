#include "virtual_reader.h"

#include <algorithm>

#include "common/bytes_text.h"
#include "hidraw_node.h"
#include "reports.h"

namespace tlx8_virtual {
namespace {

// Under an emulated CPU the kernel takes some tens of milliseconds; this
// leaves room for a slow machine under load.
constexpr std::chrono::seconds kPlugTimeLimit{10};
// How far behind card frames may fall and still be caught up with.
constexpr std::chrono::milliseconds kLongestCatchUp{100};

// The report in hex without its trailing zeros, for the event lines.
std::string ShownReport(const uint8_t* bytes, size_t size) {
    size_t length = size;
    while (length > 0 && bytes[length - 1] == 0) --length;
    return length == 0 ? "(zeros)" : tlx8_tool::HexText(std::vector<uint8_t>(bytes, bytes + length));
}

}  // namespace

bool VirtualReader::Plug(ReaderBackend& backend, std::string& error) {
    device_ = backend.Plug(description_, error);
    if (!device_) return false;
    state_ = State::Plugging;
    node_.clear();
    plugTime_ = Clock::now();
    return true;
}

void VirtualReader::Unplug() {
    device_.reset();
    state_ = State::Unplugged;
    node_.clear();
}

bool VirtualReader::CheckNode() {
    if (state_ != State::Plugging) return false;
    node_ = FindHidrawNode(description_);
    if (node_.empty()) return false;
    state_ = State::Plugged;
    nextCard_ = Clock::now() + std::chrono::milliseconds(description_.intervalMs);
    return true;
}

bool VirtualReader::PluggingTooLong(Clock::time_point now) const {
    return state_ == State::Plugging && now - plugTime_ > kPlugTimeLimit;
}

void VirtualReader::SendInput(const Report& report, const EventLine& event) {
    // Refused only before the driver starts the device or after it stops it,
    // when no host could read the report anyway.
    if (device_->SendInput(report)) {
        if (description_.behaviour == Behaviour::Card) ++framesSent_;
        event("input " + description_.serialNumber + " " + ShownReport(report.data(), report.size()));
    }
}

void VirtualReader::HandleEvents(const EventLine& event) {
    if (!device_) return;
    DeviceEvents events;
    events.note = [&](const std::string& what) { event(what + " " + description_.serialNumber); };
    events.output = [&](const uint8_t* output, size_t size) {
        // The first byte is the report id, 0 for the reader's unnumbered report.
        event("output " + description_.serialNumber + " " +
              (size > 1 ? ShownReport(output + 1, size - 1) : std::string("(zeros)")));
        const std::optional<Report> answer = AnswerTo(description_, output, size);
        if (answer) SendInput(*answer, event);
    };
    device_->HandleEvents(events);
}

Clock::time_point VirtualReader::Tick(Clock::time_point now, const EventLine& event) {
    if (state_ != State::Plugged || description_.behaviour != Behaviour::Card) return Clock::time_point::max();
    // Frames fall due one interval apart: those that a late wake-up finds
    // due go out together, so that a 1 ms card keeps its pace. After a
    // stall longer than kLongestCatchUp, the next frame comes one interval
    // from now rather than a burst.
    const auto interval = std::chrono::milliseconds(description_.intervalMs);
    while (now >= nextCard_) {
        if (now - nextCard_ > kLongestCatchUp) {
            nextCard_ = now + interval;
            break;
        }
        if (device_->Started()) SendInput(CardFrame(description_, framesSent_ + 1), event);
        nextCard_ += interval;
    }
    return nextCard_;
}

}  // namespace tlx8_virtual

#include "virtual_reader.h"

#include <linux/uhid.h>

#include <algorithm>

#include "common/bytes_text.h"
#include "hidraw_node.h"
#include "reports.h"

namespace tlx8_virtual {
namespace {

// Under an emulated CPU the kernel takes some tens of milliseconds; this
// leaves room for a slow machine under load.
constexpr std::chrono::seconds kPlugTimeLimit{10};

// The report in hex without its trailing zeros, for the event lines.
std::string ShownReport(const uint8_t* bytes, size_t size) {
    size_t length = size;
    while (length > 0 && bytes[length - 1] == 0) --length;
    return length == 0 ? "(zeros)" : tlx8_tool::HexText(std::vector<uint8_t>(bytes, bytes + length));
}

}  // namespace

bool VirtualReader::Plug(const std::string& uhidPath, std::string& error) {
    device_ = UhidDevice::Create(uhidPath, description_, error);
    if (!device_) return false;
    state_ = State::Plugging;
    started_ = false;
    node_.clear();
    plugTime_ = Clock::now();
    return true;
}

void VirtualReader::Unplug() {
    device_.reset();
    state_ = State::Unplugged;
    started_ = false;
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
        event("input " + description_.serialNumber + " " + ShownReport(report.data(), report.size()));
    }
}

void VirtualReader::HandleEvents(const EventLine& event) {
    if (!device_) return;
    uhid_event received;
    while (device_->ReadEvent(received)) {
        switch (received.type) {
            case UHID_START: started_ = true; break;
            case UHID_STOP: started_ = false; break;
            case UHID_OPEN: event("opened " + description_.serialNumber); break;
            case UHID_CLOSE: event("closed " + description_.serialNumber); break;
            case UHID_OUTPUT: {
                const uhid_output_req& output = received.u.output;
                const size_t size = std::min<size_t>(output.size, sizeof output.data);
                // The first byte is the report id, 0 for the reader's unnumbered report.
                event("output " + description_.serialNumber + " " +
                      (size > 1 ? ShownReport(output.data + 1, size - 1) : std::string("(zeros)")));
                const std::optional<Report> answer = AnswerTo(description_, output.data, size);
                if (answer) SendInput(*answer, event);
                break;
            }
            case UHID_GET_REPORT:
            case UHID_SET_REPORT: device_->RefuseReport(received); break;
            default: break;
        }
    }
}

Clock::time_point VirtualReader::Tick(Clock::time_point now, const EventLine& event) {
    if (state_ != State::Plugged || description_.behaviour != Behaviour::Card) return Clock::time_point::max();
    if (now >= nextCard_) {
        if (started_) SendInput(PaddedReport(description_.bytes.data(), description_.bytes.size()), event);
        // After a stall, the next frame one interval from now rather than a burst.
        nextCard_ += std::chrono::milliseconds(description_.intervalMs);
        if (nextCard_ <= now) nextCard_ = now + std::chrono::milliseconds(description_.intervalMs);
    }
    return nextCard_;
}

}  // namespace tlx8_virtual

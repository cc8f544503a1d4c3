/*
 * Keeps the readers of a run in the order they were added and finds them by serial number.
 * Plugging in only starts here: Add and the plug command return while the reader may still wait
 * for its node, and Service reports it once CheckNode succeeds. A caller polls what Descriptors
 * gives, passes the ready ones to Service and uses its result as the next timeout. Unplugged
 * readers stay in the set and can be plugged in again.
 */
#include "reader_set.h"

#include <algorithm>

#include "common/bytes_text.h"

namespace tlx8_virtual {

ReaderSet::ReaderSet(ReaderBackend& backend, std::ostream& out, bool verbose)
    : backend_(backend), out_(out), verbose_(verbose) {}

ReaderSet::~ReaderSet() = default;

// std::endl flushes, so a program reading the output through a pipe gets each line at once.
void ReaderSet::Say(const std::string& line) { out_ << line << std::endl; }

VirtualReader* ReaderSet::Find(const std::string& serialNumber) {
    for (const auto& reader : readers_) {
        if (reader->description().serialNumber == serialNumber) return reader.get();
    }
    return nullptr;
}

std::string ReaderSet::Known() const {
    if (readers_.empty()) return "there are no readers";
    std::string known = "readers:";
    for (const auto& reader : readers_) known += " " + reader->description().serialNumber;
    return known;
}

bool ReaderSet::Add(const ReaderDescription& description, std::string& error) {
    // Commands address readers by serial number and Find returns the first match, so a second
    // reader with the same one could not be reached. Unplugged readers count too.
    if (Find(description.serialNumber) != nullptr) {
        error = "there is a reader " + description.serialNumber + " already";
        return false;
    }
    auto reader = std::make_unique<VirtualReader>(description);
    // The reader joins the set only after Plug succeeds; otherwise it is destroyed on return and
    // its serial number stays free.
    if (!reader->Plug(backend_, error)) return false;
    readers_.push_back(std::move(reader));
    return true;
}

bool ReaderSet::Execute(const ControlCommand& command, std::string& error) {
    if (command.verb == Verb::Add) {
        ReaderDescription description;
        return ParseReaderDescription(command.argument, description, error) && Add(description, error);
    }
    if (command.verb == Verb::List) {
        for (const auto& reader : readers_) {
            // A reader still waiting for its node is listed as unplugged, since only the Plugged
            // state prints one.
            const bool plugged = reader->state() == VirtualReader::State::Plugged;
            Say("reader " + reader->description().serialNumber +
                (plugged ? " plugged " + reader->node() : " unplugged") + " " + DescribeReader(reader->description()));
        }
        return true;
    }
    if (command.verb != Verb::Plug && command.verb != Verb::Unplug) return true;

    VirtualReader* reader = Find(command.argument);
    if (reader == nullptr) {
        error = "no reader " + tlx8_tool::PrintableText(command.argument, '?') + " (" + Known() + ")";
        return false;
    }
    // A reader in the Plugging state counts as plugged in here: a second plug is refused, while
    // unplug can end the wait.
    const bool unplugged = reader->state() == VirtualReader::State::Unplugged;
    if (command.verb == Verb::Plug) {
        if (!unplugged) {
            error = "reader " + command.argument + " is plugged in already";
            return false;
        }
        // No line is printed yet; "plugged" comes from Service, when the node is known.
        return reader->Plug(backend_, error);
    }
    if (unplugged) {
        error = "reader " + command.argument + " is not plugged in";
        return false;
    }
    reader->Unplug();
    Say("unplugged " + command.argument);
    return true;
}

void ReaderSet::UnplugAll() {
    for (const auto& reader : readers_) {
        // Readers that still wait for their node are taken out as well.
        if (reader->state() == VirtualReader::State::Unplugged) continue;
        reader->Unplug();
        Say("unplugged " + reader->description().serialNumber);
    }
}

bool ReaderSet::Plugging() const {
    return std::any_of(readers_.begin(), readers_.end(),
                       [](const auto& reader) { return reader->state() == VirtualReader::State::Plugging; });
}

std::vector<pollfd> ReaderSet::Descriptors() const {
    std::vector<pollfd> descriptors;
    for (const auto& reader : readers_) {
        const short events = static_cast<short>(POLLIN | (reader->WantsToWrite() ? POLLOUT : 0));
        // A negative descriptor means there is no device to poll.
        if (reader->fd() >= 0) descriptors.push_back({reader->fd(), events, 0});
    }
    return descriptors;
}

// Handles the waiting events first, then nodes and timers, so that Tick works on the state those
// events left.
int ReaderSet::Service(const std::vector<int>& readable, std::vector<std::string>& errors) {
    const EventLine event = [this](const std::string& line) {
        if (verbose_) Say(line);
    };
    for (const auto& reader : readers_) {
        if (reader->fd() >= 0 && std::find(readable.begin(), readable.end(), reader->fd()) != readable.end()) {
            reader->HandleEvents(event);
        }
    }

    const Clock::time_point now = Clock::now();
    Clock::time_point next = Clock::time_point::max();
    for (const auto& reader : readers_) {
        // The node is looked for before the time limit is tested, so one that shows at the last
        // moment still counts.
        if (reader->CheckNode()) {
            Say("plugged " + reader->description().serialNumber + " " + reader->node());
        } else if (reader->PluggingTooLong(now)) {
            reader->Unplug();
            errors.push_back("reader " + reader->description().serialNumber +
                             ": no hidraw node showed up (is the kernel's hid-generic driver loaded?)");
        }
        // A due time of `now` makes the result below kNodeCheckMs, as the node has to be looked
        // for again and again.
        if (reader->state() == VirtualReader::State::Plugging) next = std::min(next, now);
        next = std::min(next, reader->Tick(now, event));
    }
    // No reader waits for a node or has a due time, so poll() may sleep until a descriptor is
    // ready.
    if (next == Clock::time_point::max()) return -1;
    if (next <= now) return kNodeCheckMs;
    // Rounded up, because poll() counts whole milliseconds: with 1.2 ms left, waiting 1 ms would
    // wake too early, so it waits 2. The cap of one minute keeps the value within int.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(next - now).count();
    return static_cast<int>(std::min<decltype(wait)>(wait, 60 * 1000));
}

}  // namespace tlx8_virtual

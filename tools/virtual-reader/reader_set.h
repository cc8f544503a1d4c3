// The readers of one run of tlx8-virtual and the commands that change them.
// Every change is reported as one line on the output: "plugged SERIAL NODE",
// "unplugged SERIAL"; failures come back as one-line errors.
#ifndef TLX8_VIRTUAL_READER_SET_H
#define TLX8_VIRTUAL_READER_SET_H

#include <poll.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "control_command.h"
#include "virtual_reader.h"

namespace tlx8_virtual {

// How often a plugging reader looks for its node, in milliseconds.
constexpr int kNodeCheckMs = 2;

class ReaderSet {
public:
    // `verbose`: also a line for every open, close and report of a reader.
    // The readers are plugged in through `backend`, which outlives the set.
    ReaderSet(ReaderBackend& backend, std::ostream& out, bool verbose);
    ~ReaderSet();
    ReaderSet(const ReaderSet&) = delete;
    ReaderSet& operator=(const ReaderSet&) = delete;

    // Adds a reader and plugs it in. Its "plugged" line comes once its node
    // shows, from Service().
    bool Add(const ReaderDescription& description, std::string& error);
    // Carries out one command; `quit` is left to the caller.
    bool Execute(const ControlCommand& command, std::string& error);
    // Unplugs every reader that is plugged in.
    void UnplugAll();

    // Some reader waits for its hidraw node.
    bool Plugging() const;
    // The descriptors to poll, one for each reader with a device; for
    // writing too where input reports wait.
    std::vector<pollfd> Descriptors() const;
    // Answers the kernel's events on readable descriptors, reports nodes
    // that have shown, sends card frames. Errors for readers that never got
    // a node (they are unplugged again) go to `errors`. Returns the longest
    // wait before it must be called again, in milliseconds, or -1.
    int Service(const std::vector<int>& readable, std::vector<std::string>& errors);

private:
    VirtualReader* Find(const std::string& serialNumber);
    std::string Known() const;
    void Say(const std::string& line);

    ReaderBackend& backend_;
    std::ostream& out_;
    bool verbose_;
    std::vector<std::unique_ptr<VirtualReader>> readers_;
};

}  // namespace tlx8_virtual

#endif

#include "event_loop.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>

#include "common/error_line.h"
#include "stop_signal.h"

namespace tlx8_virtual {
namespace {

// The command lines that have come in but not been carried out.
class CommandInput {
public:
    explicit CommandInput(int fd) : fd_(fd) {}

    bool Open() const { return fd_ >= 0; }
    int fd() const { return fd_; }

    // Reads what is there; at the end of the input (or when it cannot be
    // read, as from a terminal in the background) it is closed.
    void Read() {
        char chunk[4096];
        const ssize_t got = ::read(fd_, chunk, sizeof chunk);
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) return;
        if (got <= 0) {
            fd_ = -1;
            if (!pending_.empty()) pending_ += '\n';
            return;
        }
        pending_.append(chunk, static_cast<size_t>(got));
    }

    // Takes the next complete line.
    bool NextLine(std::string& line) {
        const size_t end = pending_.find('\n');
        if (end == std::string::npos) return false;
        line = pending_.substr(0, end);
        pending_.erase(0, end + 1);
        return true;
    }

private:
    int fd_;
    std::string pending_;
};

}  // namespace

int RunEventLoop(ReaderSet& readers, const std::vector<ReaderDescription>& initial, int commandFd, std::ostream& out,
                 std::ostream& err) {
    // A terminal's background job reads nothing rather than being stopped.
    std::signal(SIGTTIN, SIG_IGN);
    const StopSignal stop;
    CommandInput commands(commandFd);
    bool starting = true;
    size_t nextInitial = 0;
    std::vector<int> readable;
    for (;;) {
        if (stop.Received() != 0) {
            readers.UnplugAll();
            stop.EndAsSignalled();
        }
        std::vector<std::string> errors;
        int timeoutMs = readers.Service(readable, errors);
        for (const std::string& error : errors) tlx8_tool::WriteErrorLine(err, "tlx8-virtual", error);
        if (starting && !errors.empty()) return 1;
        // One at a time, so that they get their nodes in the order given.
        if (starting && !readers.Plugging() && nextInitial < initial.size()) {
            std::string error;
            if (!readers.Add(initial[nextInitial++], error)) {
                tlx8_tool::WriteErrorLine(err, "tlx8-virtual", error);
                return 1;
            }
            continue;
        }
        if (starting && !readers.Plugging()) {
            starting = false;
            out << "ready" << std::endl;
        }

        // Commands wait while a reader is plugging, so that they apply in order.
        std::string line;
        while (!starting && !readers.Plugging() && commands.NextLine(line)) {
            ControlCommand command;
            std::string error;
            if (!ParseControlCommand(line, command, error) || !readers.Execute(command, error)) {
                tlx8_tool::WriteErrorLine(err, "tlx8-virtual", error);
                continue;
            }
            if (command.verb == Verb::Quit) {
                readers.UnplugAll();
                return 0;
            }
        }

        std::vector<pollfd> polled = readers.Descriptors();
        const bool takeCommands = commands.Open() && !starting && !readers.Plugging();
        if (takeCommands) polled.push_back({commands.fd(), POLLIN, 0});
        if (stop.fd() >= 0) polled.push_back({stop.fd(), POLLIN, 0});
        // A command may have just started plugging a reader: look for its node soon.
        if (readers.Plugging()) timeoutMs = kNodeCheckMs;
        if (::poll(polled.data(), polled.size(), timeoutMs) < 0 && errno != EINTR) {
            tlx8_tool::WriteErrorLine(err, "tlx8-virtual", "poll failed");
            return 1;
        }
        readable.clear();
        for (const pollfd& entry : polled) {
            if (entry.revents == 0) continue;
            if (entry.fd == stop.fd()) continue;
            if (takeCommands && entry.fd == commands.fd()) {
                commands.Read();
            } else {
                readable.push_back(entry.fd);
            }
        }
    }
}

}  // namespace tlx8_virtual

/*
 * Starts tlx8-virtual as a child process and steers it over two pipes: commands go to its standard
 * input, and answers come back as lines on its standard output. Each command is sent and its
 * answer awaited before the call returns, so a case can count on the reader's new state. Plugging
 * records the reader's hidraw node under its serial number for Node to look up, and unplugging
 * removes it.
 */
#include "virtual_readers.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace kernel_cases {
namespace {

// Far above the tens of milliseconds a plug takes under an emulated CPU.
constexpr int kCommandTimeLimitMs = 10000;

// Both ends close on exec, so the child keeps just the copies that the spawn actions put on its
// standard input and output. There is no destructor: the VirtualReaders constructor closes the
// child's two ends and keeps the others in commands_ and lines_.
struct Pipe {
    int read = -1;
    int write = -1;
    Pipe() {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
        read = fds[0];
        write = fds[1];
    }
};

}  // namespace

// Without a comma, find gives npos and substr takes the whole text, so "VR-OLD,reply=02 4F 03 00"
// and "VR-OLD" both give "VR-OLD".
std::string SerialOf(const std::string& reader) { return reader.substr(0, reader.find(',')); }

VirtualReaders::VirtualReaders(const std::vector<std::string>& readers) {
    const char* program = std::getenv("TLX8_VIRTUAL");
    if (program == nullptr || *program == '\0') throw std::runtime_error("TLX8_VIRTUAL names no program");
    std::vector<std::string> arguments = {program};
    // Its options, such as --usb, split at spaces.
    if (const char* options = std::getenv("TLX8_VIRTUAL_ARGS")) {
        std::istringstream words(options);
        for (std::string word; words >> word;) arguments.push_back(word);
    }
    arguments.insert(arguments.end(), readers.begin(), readers.end());
    std::vector<char*> argv;
    // Pointers are taken only once arguments is complete, since a growing vector would move its
    // strings and leave them dangling.
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    const Pipe in;
    const Pipe out;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in.read, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out.write, STDOUT_FILENO);
    const int spawned = posix_spawn(&pid_, program, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(in.read);
    ::close(out.write);
    commands_ = in.write;
    lines_ = out.read;
    if (spawned != 0) {
        pid_ = -1;
        throw std::runtime_error(std::string("cannot start ") + program);
    }
    // Each reader's "plugged" line comes before "ready".
    for (const std::string& reader : readers) WaitForPlugged(SerialOf(reader));
    WaitFor("ready");
}

VirtualReaders::~VirtualReaders() {
    if (commands_ >= 0) {
        const char quit[] = "quit\n";
        if (::write(commands_, quit, sizeof quit - 1) < 0) {
            // It is gone already; waiting below collects it.
        }
        ::close(commands_);
    }
    // Closed before the wait, so that a child blocked on a full output pipe gets an error and
    // cannot hold up waitpid.
    if (lines_ >= 0) ::close(lines_);
    if (pid_ > 0) {
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
    }
}

std::string VirtualReaders::Node(const std::string& serialNumber) const {
    const auto found = nodes_.find(serialNumber);
    return found == nodes_.end() ? std::string() : found->second;
}

void VirtualReaders::Send(const std::string& command) {
    const std::string line = command + "\n";
    if (::write(commands_, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
        throw std::runtime_error("tlx8-virtual takes no more commands");
    }
}

// Lines that do not match are dropped, so answers must be awaited in the order they arrive. An
// unfinished line, and lines after the match, stay in pending_ for the next pass or call. The time
// limit covers the whole wait, however many other lines come in.
std::string VirtualReaders::WaitFor(const std::string& words) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kCommandTimeLimitMs);
    for (;;) {
        for (size_t end; (end = pending_.find('\n')) != std::string::npos;) {
            const std::string line = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            if (line == words) return "";
            // The added space keeps a serial number from matching a longer one: "plugged VR-1"
            // passes over "plugged VR-10 NODE" but takes "NODE" from "plugged VR-1 NODE".
            if (line.rfind(words + " ", 0) == 0) return line.substr(words.size() + 1);
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        pollfd entry{lines_, POLLIN, 0};
        if (left <= 0 || ::poll(&entry, 1, static_cast<int>(left)) == 0) {
            throw std::runtime_error("tlx8-virtual did not say '" + words + "' in time");
        }
        char chunk[1024];
        const ssize_t got = ::read(lines_, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) throw std::runtime_error("tlx8-virtual ended before it said '" + words + "'");
        pending_.append(chunk, static_cast<size_t>(got));
    }
}

std::string VirtualReaders::WaitForPlugged(const std::string& serialNumber) {
    const std::string node = WaitFor("plugged " + serialNumber);
    nodes_[serialNumber] = node;
    return node;
}

void VirtualReaders::Unplug(const std::string& serialNumber) {
    Send("unplug " + serialNumber);
    WaitFor("unplugged " + serialNumber);
    nodes_.erase(serialNumber);
}

std::string VirtualReaders::Plug(const std::string& serialNumber) {
    Send("plug " + serialNumber);
    return WaitForPlugged(serialNumber);
}

std::string VirtualReaders::Add(const std::string& reader) {
    Send("add " + reader);
    return WaitForPlugged(SerialOf(reader));
}

}  // namespace kernel_cases

// The tool run with posix_spawn, its output streams in files.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "child_environment.h"

extern char** environ;

namespace tool_test {
namespace {

std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// A file that takes one output stream of the tool.
class Capture {
public:
    Capture() : path_(TempFolder() + "/tlx8-tool-test-XXXXXX"), fd_(mkstemp(path_.data())) {}
    ~Capture() {
        if (fd_ >= 0) close(fd_);
        unlink(path_.c_str());
    }
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    int fd() const { return fd_; }
    std::string Text() const {
        std::ifstream file(path_, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

private:
    static std::string TempFolder() {
        const char* folder = std::getenv("TMPDIR");
        return folder != nullptr && *folder != '\0' ? folder : "/tmp";
    }
    std::string path_;
    int fd_;
};

// Starts the tool with its output going to `out` (or as `output` says) and
// `err`; false when it cannot be started.
bool Start(const std::vector<std::string>& arguments, const Environment& environment, Output output, const Capture& out,
           const Capture& err, pid_t& pid) {
    // The launcher, when there is one, is the emulator's command line before the tool's path.
    std::vector<std::string> argv = {TLX8_TOOL_LAUNCHER TLX8_TOOL_PATH};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<std::string> inherited;
    for (char** entry = environ; *entry != nullptr; ++entry) inherited.emplace_back(*entry);
    std::vector<std::string> envp = ChildEnvironment(inherited, environment);
    std::vector<char*> argvPointers = Pointers(argv);
    std::vector<char*> envpPointers = Pointers(envp);
    if (out.fd() < 0 || err.fd() < 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // A pipe whose read end is closed before the tool starts.
    int pipeEnds[2] = {-1, -1};
    if (output == Output::BrokenPipe) {
        if (pipe2(pipeEnds, O_CLOEXEC) != 0) return false;
        close(pipeEnds[0]);
    }
    switch (output) {
        case Output::Captured: posix_spawn_file_actions_adddup2(&actions, out.fd(), 1); break;
        case Output::Full: posix_spawn_file_actions_addopen(&actions, 1, "/dev/full", O_WRONLY, 0); break;
        case Output::Closed: posix_spawn_file_actions_addclose(&actions, 1); break;
        case Output::BrokenPipe: posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1); break;
    }
    posix_spawn_file_actions_adddup2(&actions, err.fd(), 2);
    // The tool starts with SIGPIPE as a shell leaves it: the default action.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaulted;
    sigemptyset(&defaulted);
    sigaddset(&defaulted, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaulted);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    const int spawned =
        posix_spawn(&pid, argvPointers[0], &actions, &attributes, argvPointers.data(), envpPointers.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (pipeEnds[1] >= 0) close(pipeEnds[1]);
    return spawned == 0;
}

// Waits for the tool to end and collects what it printed.
ToolRun Finish(pid_t pid, const Capture& out, const Capture& err) {
    ToolRun run;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return run;
    }
    if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    run.out = out.Text();
    run.err = err.Text();
    return run;
}

}  // namespace

ToolRun RunTool(const std::vector<std::string>& arguments, const Environment& environment, Output output) {
    Capture out;
    Capture err;
    pid_t pid = 0;
    if (!Start(arguments, environment, output, out, err, pid)) return ToolRun{};
    return Finish(pid, out, err);
}

ToolRun RunToolUntilSignalled(const std::vector<std::string>& arguments, const Environment& environment,
                              const std::string& awaited, int signal) {
    Capture out;
    Capture err;
    pid_t pid = 0;
    if (!Start(arguments, environment, Output::Captured, out, err, pid)) return ToolRun{};
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    bool seen = false;
    while (!seen && std::chrono::steady_clock::now() < giveUp) {
        seen = out.Text().find(awaited) != std::string::npos;
        if (!seen) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    kill(pid, seen ? signal : SIGKILL);
    return Finish(pid, out, err);
}

}  // namespace tool_test

// The tool on Linux: /proc/self/exe and the udev rule.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <vector>

#include "system.h"
#include "standard_output.h"

namespace tlx8_tool {

std::filesystem::path ProgramFolder() {
    std::vector<char> path(4096);
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
    if (length <= 0 || static_cast<size_t>(length) >= path.size()) return ".";
    return std::filesystem::path(std::string(path.data(), static_cast<size_t>(length))).parent_path();
}

std::filesystem::path EnvironmentPath(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::filesystem::path(value) : std::filesystem::path();
}

const char* AccessDeniedHint() {
    return "the reader's hidraw node is not open to you; install the udev rule 70-korvo-tlx8.rules (see "
           "FILES in man tlx8) and plug the reader in again";
}

void SetEnvironment(const char* name, const std::string& value) { setenv(name, value.c_str(), 1); }

void FailWritesToBrokenPipes() { std::signal(SIGPIPE, SIG_IGN); }

void HoldClosedStandardStreams() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // open() takes the lowest free number, which is `fd`: every lower one is open by now.
        // Read-only, so that writing to it fails rather than vanish.
        if (open("/dev/null", O_RDONLY) != fd) return;
    }
}

}  // namespace tlx8_tool

/*
 * Runs this same program again under another user and group and hands back what it printed. The
 * parent collects the child's output through a pipe until it ends, then checks the exit status
 * before trusting the text. The child re-enters main with an argument that leads to
 * OpenFirstReader, whose one line of codes is that output.
 */
#include "other_user.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

#include "library.h"

namespace kernel_cases {

std::string OpenFirstReaderAs(uid_t user, gid_t group) {
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error("pipe failed");
    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        // Only system calls between fork and exec: the parent has threads.
        ::dup2(fds[1], STDOUT_FILENO);
        // The user changes last: once setuid has given up root, setgroups and setgid would be
        // refused.
        if (::setgroups(0, nullptr) != 0 || ::setgid(group) != 0 || ::setuid(user) != 0) ::_exit(126);
        char* const argv[] = {const_cast<char*>("kernel_library_cases"), const_cast<char*>(kOpenFirstReaderArgument),
                              nullptr};
        ::execv("/proc/self/exe", argv);
        ::_exit(127);
    }
    ::close(fds[1]);
    std::string out;
    char chunk[256];
    // End of file comes once every copy of the write end is closed, which is why the parent closed
    // its own first.
    for (ssize_t got; (got = ::read(fds[0], chunk, sizeof chunk)) > 0;) out.append(chunk, static_cast<size_t>(got));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error("the run as user " + std::to_string(user) + " failed: " + out);
    }
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

int OpenFirstReader() {
    int32_t count = -1;
    const int32_t counted = Tlx8().GetDeviceCount(&count, 0);
    uint32_t device = 0;
    const int32_t opened = Tlx8().Open(&device, 0);
    std::printf("count %d %d open %d\n", counted, count, opened);
    if (opened == TLX8_OK) Tlx8().Close(device);
    return 0;
}

}  // namespace kernel_cases

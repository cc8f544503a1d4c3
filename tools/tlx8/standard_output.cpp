#include "standard_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>

#include "exit_codes.h"

namespace tlx8_tool {

void HoldClosedStandardStreams() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // open() takes the lowest free number, which is `fd`: every lower one is open by now.
        // Read-only, so that writing to it fails rather than vanish.
        if (open("/dev/null", O_RDONLY) != fd) return;
    }
}

int FinishOutput(int exitCode) {
    errno = 0;
    if (std::cout.flush()) return exitCode;
    const int error = errno;
    std::cerr << "tlx8: cannot write the output" << (error != 0 ? std::string(": ") + std::strerror(error) : "")
              << "\n";
    return exitCode == kExitOk ? kExitOutputFailed : exitCode;
}

}  // namespace tlx8_tool

/*
 * Flushes standard output at the end of a run and lets a failed write show in the exit code.
 */
#include "standard_output.h"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>

#include "common/error_line.h"
#include "exit_codes.h"

namespace tlx8_tool {

int FinishOutput(int exitCode) {
    // Cleared so that a stale value from an earlier call is not given as the reason.
    errno = 0;
    if (std::cout.flush()) return exitCode;
    const int error = errno;
    WriteErrorLine(
        std::cerr, "tlx8",
        std::string("cannot write the output") + (error != 0 ? std::string(": ") + std::strerror(error) : ""));
    return exitCode == kExitOk ? kExitOutputFailed : exitCode;
}

}  // namespace tlx8_tool

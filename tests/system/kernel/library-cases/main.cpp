// The library's cases in a guest with a real kernel HID stack. Each case
// also prints one line for the rig's table of results (case_lines.h).
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>

#include "case_lines.h"
#include "other_user.h"

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], kernel_cases::kOpenFirstReaderArgument) == 0) {
        return kernel_cases::OpenFirstReader();
    }
    // A write to a tlx8-virtual that has ended fails the case, not the program.
    std::signal(SIGPIPE, SIG_IGN);
    ::testing::InitGoogleTest(&argc, argv);
    kernel_cases::PrintCaseLines();
    return RUN_ALL_TESTS();
}

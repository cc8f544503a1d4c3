// The library's cases on the Windows stack under Wine in the guest; each
// prints its line for the rig's table of results (case_lines.h).
#include <gtest/gtest.h>

#include "case_lines.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    kernel_cases::PrintCaseLines();
    return RUN_ALL_TESTS();
}

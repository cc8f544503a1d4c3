/*
 * Holds a finished run to the tool's way of reporting failure, where the check for a refused
 * command line is the general one with exit code 2 and tighter limits.
 */
#include "tool_checks.h"

#include <gtest/gtest.h>

#include <vector>

namespace tool_test {

std::string Shown(const ToolRun& run) {
    return "exit " + std::to_string(run.exitCode) + "\nstdout:\n" + run.out + "stderr:\n" + run.err;
}

void ExpectFailureLine(const ToolRun& run, int exitCode, const std::string& saying) {
    EXPECT_EQ(run.exitCode, exitCode) << Shown(run);
    const std::vector<std::string> lines = Lines(run.err);
    // A failed ASSERT leaves only this function, so the caller's later checks still run; it keeps
    // lines[0] from being read when standard error is empty.
    ASSERT_FALSE(lines.empty()) << Shown(run);
    EXPECT_LE(lines.size(), 2u) << Shown(run);
    EXPECT_EQ(lines[0].rfind("tlx8: ", 0), 0u) << Shown(run);
    EXPECT_NE(lines[0].find(saying), std::string::npos) << "expected '" << saying << "' in\n" << Shown(run);
    if (lines.size() == 2) {
        EXPECT_EQ(lines[1].rfind("tlx8: hint: ", 0), 0u) << Shown(run);
    }
}

void ExpectUsageRefusal(const ToolRun& run, const std::string& saying) {
    ExpectFailureLine(run, 2, saying);
    EXPECT_EQ(Lines(run.err).size(), 1u) << Shown(run);
    EXPECT_EQ(run.out, "");
}

}  // namespace tool_test

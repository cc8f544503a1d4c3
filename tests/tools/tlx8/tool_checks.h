// What the tool's tests check of every run.
#ifndef TLX8_TESTS_TOOL_TOOL_CHECKS_H
#define TLX8_TESTS_TOOL_TOOL_CHECKS_H

#include <string>

#include "tool_process.h"

namespace tool_test {

// Where a failure went wrong, for the tests' own messages.
std::string Shown(const ToolRun& run);

// The runs that go wrong print one line about it (and at most a hint after).
void ExpectFailureLine(const ToolRun& run, int exitCode, const std::string& saying);

}  // namespace tool_test

#endif

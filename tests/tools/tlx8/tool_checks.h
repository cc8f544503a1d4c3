// What the tool's tests check of every run.
#ifndef TLX8_TESTS_TOOL_TOOL_CHECKS_H
#define TLX8_TESTS_TOOL_TOOL_CHECKS_H

#include <ostream>
#include <string>
#include <vector>

#include "tool_process.h"

namespace tool_test {

// Where a failure went wrong, for the tests' own messages.
std::string Shown(const ToolRun& run);

// The runs that go wrong print one line about it (and at most a hint after).
void ExpectFailureLine(const ToolRun& run, int exitCode, const std::string& saying);

// A command line the tool refuses: its arguments, and what the one error
// line says.
struct UsageCase {
    const char* name;
    std::vector<std::string> arguments;
    const char* saying;
};
inline void PrintTo(const UsageCase& c, std::ostream* out) { *out << c.name; }

// A refused command line: exit 2, that one line, nothing on standard output.
void ExpectUsageRefusal(const ToolRun& run, const std::string& saying);

}  // namespace tool_test

#endif

// Runs the built tlx8 as a user would, and collects what it printed.
#ifndef TLX8_TESTS_TOOL_TOOL_PROCESS_H
#define TLX8_TESTS_TOOL_TOOL_PROCESS_H

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tool_test {

struct ToolRun {
    int exitCode = -1;  // -1 when the tool did not exit normally
    std::string out;
    std::string err;
};

// The variables that steer the tool and the HID layers. Each run starts with
// none of them; `environment` sets some.
using Environment = std::map<std::string, std::string>;

ToolRun RunTool(const std::vector<std::string>& arguments, const Environment& environment = {});

// Runs the tool until its output holds `awaited`, then sends it `signal`
// and waits for it to end. A tool that never prints `awaited` is killed
// after a minute; its exit code is then -1.
ToolRun RunToolUntilSignalled(const std::vector<std::string>& arguments, const Environment& environment,
                              const std::string& awaited, int signal);

// The lines of a text, without their line ends.
std::vector<std::string> Lines(const std::string& text);

}  // namespace tool_test

#endif

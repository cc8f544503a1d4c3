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

// Where the tool's standard output goes: captured into ToolRun::out, a
// device that refuses every write for want of space, nowhere (closed), or
// a pipe whose reader has gone (as after `tlx8 listen | head -n 2`).
enum class Output { Captured, Full, Closed, BrokenPipe };

ToolRun RunTool(const std::vector<std::string>& arguments, const Environment& environment = {},
                Output output = Output::Captured);

// Runs the tool until its output holds `awaited`, then sends it `signal`
// and waits for it to end. A tool that never prints `awaited` is killed
// after a minute; its exit code is then -1.
ToolRun RunToolUntilSignalled(const std::vector<std::string>& arguments, const Environment& environment,
                              const std::string& awaited, int signal);

// Runs the tool until its output holds `awaited`, then sends it `signal`
// and waits for it to end. A tool that never prints `awaited` is killed
// after a minute; its exit code is then -1. Not on Windows, which has no
// signals to send.
ToolRun RunToolUntilSignalled(const std::vector<std::string>& arguments, const Environment& environment,
                              const std::string& awaited, int signal);

// The lines of a text, without their line ends.
std::vector<std::string> Lines(const std::string& text);

}  // namespace tool_test

#endif

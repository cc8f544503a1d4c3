// The tool's command line.
#ifndef TLX8_TOOL_COMMAND_LINE_H
#define TLX8_TOOL_COMMAND_LINE_H

#include <cstdint>
#include <string>

#include "commands.h"

namespace tlx8_tool {

enum class Command { List, Info, Send, Version, Listen };

struct Invocation {
    Command command = Command::List;
    bool simulated = false;
    bool json = false;
    bool traced = false;
    uint16_t modelId = 0;      // list
    std::string serialNumber;  // info
    SendRequest send;
    ListenRequest listen;
};

// Parses the command line. False when the tool is to exit at once with
// `exitCode`: after printing the help text (0) or a one-line usage error.
bool ParseCommandLine(int argc, char** argv, Invocation& invocation, int& exitCode);

}  // namespace tlx8_tool

#endif

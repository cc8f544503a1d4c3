// The tool's subcommands. Each prints its result, or a one-line error on
// standard error, and returns the tool's exit code.
#ifndef TLX8_TOOL_COMMANDS_H
#define TLX8_TOOL_COMMANDS_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "library.h"

namespace tlx8_tool {

struct Context {
    const Tlx8Library& library;
    bool json;       // print JSON in place of text
    bool simulated;  // the simulated HID layer is loaded
};

int RunList(const Context& context, uint16_t modelId);
int RunInfo(const Context& context, const std::string& serialNumber);

struct SendRequest {
    std::optional<std::string> serialNumber;  // the reader, when given (it may be empty)
    uint32_t index = 0;                       // the reader otherwise
    std::vector<uint8_t> bytes;
    uint32_t timeoutMs = 1000;
};
int RunSend(const Context& context, const SendRequest& request);

int RunVersion(const Context& context);

struct ListenRequest {
    std::optional<std::string> serialNumber;  // the reader, when given (it may be empty)
    uint32_t index = 0;                       // the reader otherwise
    std::optional<uint32_t> count;            // stop after this many frames; no limit when absent
    std::optional<uint32_t> timeoutMs;        // stop when no frame comes for this long; no limit when absent
};
int RunListen(const Context& context, const ListenRequest& request);

}  // namespace tlx8_tool

#endif

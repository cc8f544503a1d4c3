// The tool's exit codes: one for each result code of the library, and a few
// of the tool's own.
#ifndef TLX8_TOOL_EXIT_CODES_H
#define TLX8_TOOL_EXIT_CODES_H

#include <cstdint>
#include <string>

namespace tlx8_tool {

constexpr int kExitOk = 0;
// The library or the HID layer could not be loaded.
constexpr int kExitNotLoaded = 1;
// The command line was refused: unknown words, missing or bad arguments.
constexpr int kExitUsage = 2;
// What the tool printed could not be written (standard output full or closed).
constexpr int kExitOutputFailed = 3;
// The library answered with a result code the tool does not know.
constexpr int kExitUnknownResult = 30;

// What the tool says about one result code of the library.
struct ResultText {
    const char* name;     // "TLX8_ERR_TIMEOUT"
    const char* message;  // "the reader did not answer in time"
};

// The exit code for a result code of the library: 10 + the code for each
// documented failure, kExitUnknownResult for any other failure.
int ExitCodeFor(int32_t resultCode);
ResultText TextFor(int32_t resultCode);

// The table of exit codes, for the help text.
std::string ExitCodeTable();

}  // namespace tlx8_tool

#endif

// The trace file of a test program that is linked against the trace layer
// as any host is against a HID layer: set before the first call, read back
// line by line.
#ifndef TLX8_TESTS_TRACE_TRACE_FILE_H
#define TLX8_TESTS_TRACE_TRACE_FILE_H

#include <cstddef>
#include <string>
#include <vector>

namespace trace_test {

// Sets an environment variable, as the trace layer and the simulated
// readers read them: through the C runtime.
void SetVariable(const char* name, const std::string& value);

// The path of `relative` (with '/' between folders) from this program's own folder.
std::string FromThisProgram(const std::string& relative);

// Sets KORVO_HID_TRACE_FILE to a file of this process's own in the
// temporary folder, for a program to call before its first call into the
// trace layer. The file is removed when the program ends.
bool UseOwnTraceFile();

// The path UseOwnTraceFile set.
std::string TraceFilePath();

// How much of the trace file there is so far.
size_t TraceFileSize();

// The lines written to the trace file after its first `offset` bytes.
std::vector<std::string> TraceLinesAfter(size_t offset);

// One line of the trace, taken apart.
struct TracedCall {
    unsigned thread = 0;
    std::string call;  // "HidUsbCloseDevice(device=1) -> KORVO_HID_OK"
    double milliseconds = 0;
};

// Takes a line apart; false when it does not have the trace's form:
// "hid-trace HH:MM:SS.uuuuuu tN CALL (D.DDD ms)".
bool ParseTracedCall(const std::string& line, TracedCall& call);

// The call parts of the lines that are traced calls.
std::vector<std::string> Calls(const std::vector<std::string>& lines);

}  // namespace trace_test

#endif

// Where the trace goes: standard error or the trace file, one whole line
// at a time.
#ifndef KORVO_HID_TRACE_TRACE_OUTPUT_H
#define KORVO_HID_TRACE_TRACE_OUTPUT_H

#include <chrono>
#include <string>

namespace korvo_hid_trace {

// Writes "hid-trace <time of day> t<thread> <text>" as one line. Lines from
// several threads never mix. A trace file that cannot be opened or written
// is told once on standard error, which takes the trace from then on; a line
// that cannot be written there is dropped. Never throws.
void TraceLine(std::chrono::system_clock::time_point at, const std::string& text) noexcept;

}  // namespace korvo_hid_trace

#endif

// How the trace shows values: statuses by name, ids, report bytes, texts,
// times and durations.
#ifndef KORVO_HID_TRACE_TRACE_FORMAT_H
#define KORVO_HID_TRACE_TRACE_FORMAT_H

#include <chrono>
#include <cstdint>
#include <string>

#include "hid/KorvoUsbHid.h"

namespace korvo_hid_trace {

// "KORVO_HID_TIMEOUT"; "status 42" for a status the header does not name.
std::string StatusName(HidStatus status);

// "0x23E7".
std::string Hex16(uint16_t value);

// "02 41 42". At most one report's worth of bytes (64) is read and shown; a
// longer run ends in " ... (N bytes)".
std::string HexBytes(const uint8_t* bytes, uint32_t length);

// A text as a HID layer wrote it, in quotes, read within `capacity` bytes:
// quotes and backslashes escaped, other bytes outside printable ASCII as
// \xNN. A text with no terminator within `capacity` is marked so.
std::string QuotedText(const char* text, uint32_t capacity);

// "14:03:11.482915", local time.
std::string TimeOfDay(std::chrono::system_clock::time_point time);

// "0.041 ms".
std::string Milliseconds(std::chrono::steady_clock::duration duration);

}  // namespace korvo_hid_trace

#endif

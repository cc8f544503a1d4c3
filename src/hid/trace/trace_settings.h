// The trace layer's own settings, from its environment variables:
//   KORVO_HID_TRACE_TARGET  the HID layer to forward to; by default the one
//                           of the same name in the folder above this one's
//   KORVO_HID_TRACE_FILE    the file the trace is appended to; by default
//                           the trace goes to standard error
// Relative paths are taken from the working folder at the time this layer
// was loaded. A process with raised privileges reads neither: it keeps the
// defaults.
#ifndef KORVO_HID_TRACE_TRACE_SETTINGS_H
#define KORVO_HID_TRACE_TRACE_SETTINGS_H

#include <string>

namespace korvo_hid_trace {

struct TraceSettings {
    std::string target;  // path (absolute) or bare name of the HID layer to forward to
    std::string file;    // absolute path of the trace file; empty for standard error
};

// Read on first use, then kept for the life of the process.
const TraceSettings& Settings();

}  // namespace korvo_hid_trace

#endif

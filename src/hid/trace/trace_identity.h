// How the trace layer knows a trace layer, whatever its file is called: by a
// text that every trace layer carries and no other file does. Forwarding to
// a trace layer, this one, a copy of it or any other, would come back to one
// and never end.
#ifndef KORVO_HID_TRACE_TRACE_IDENTITY_H
#define KORVO_HID_TRACE_TRACE_IDENTITY_H

#include <string>

namespace korvo_hid_trace {

enum class FileKind { TraceLayer, Other, Unreadable };

// Whether the file at `path` holds the trace layer's identity text.
FileKind KindOfFile(const std::string& path);

}  // namespace korvo_hid_trace

#endif

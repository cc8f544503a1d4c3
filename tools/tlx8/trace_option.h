// tlx8 --trace: the trace layer is loaded in place of the HID layer the
// library would use, and forwards every call to it, tracing each one on
// standard error.
#ifndef TLX8_TOOL_TRACE_OPTION_H
#define TLX8_TOOL_TRACE_OPTION_H

#include <filesystem>

#include "library_paths.h"

namespace tlx8_tool {

// The HID layer to load before the library for a traced run: the trace
// layer, set to forward to the simulated readers when `simulated` and to
// its default, the HID layer for real readers, otherwise (unless the trace
// layer's own KORVO_HID_TRACE_TARGET names another).
std::filesystem::path TracingHidLayer(bool simulated, const LibraryPaths& paths);

}  // namespace tlx8_tool

#endif

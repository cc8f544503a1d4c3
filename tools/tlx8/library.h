// The KorvoTLX8 library, loaded at run time so that the HID layer under it
// can be chosen first.
#ifndef TLX8_TOOL_LIBRARY_H
#define TLX8_TOOL_LIBRARY_H

#include <string>

#include "common/tlx8_exports.h"

namespace tlx8_tool {

// The twelve exports of the library.
using Tlx8Library = tlx8_host::Tlx8Exports;

// Loads the library and resolves its exports, from the library folder
// relative to the tool (or where TLX8_LIBRARY, TLX8_SIM_HID_LIBRARY and
// TLX8_TRACE_HID_LIBRARY say). With `simulated`, the
// simulated HID layer is loaded first, and the library then uses it in place
// of the one beside it (both have the same soname, or DLL name); with
// `traced`, the trace layer is, forwarding to the one the library would have
// used. False, with a one-line `error`, when anything cannot be loaded.
bool LoadTlx8(bool simulated, bool traced, Tlx8Library& library, std::string& error);

}  // namespace tlx8_tool

#endif

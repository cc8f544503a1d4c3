// Where the tool finds the library and the simulated HID layer.
#ifndef TLX8_TOOL_LIBRARY_PATHS_H
#define TLX8_TOOL_LIBRARY_PATHS_H

#include <string>

namespace tlx8_tool {

struct LibraryPaths {
    std::string library;   // libKorvoTLX8.so.1
    std::string simHidLayer;  // the simulated libKorvoUsbHid.so.1
    std::string traceHidLayer;  // the libKorvoUsbHid.so.1 that traces
};

// TLX8_LIBRARY, TLX8_SIM_HID_LIBRARY and TLX8_TRACE_HID_LIBRARY when they
// are set. Otherwise the library folder relative to this program's own
// file: the install tree's (lib/ beside bin/, or wherever the libraries
// were installed), then the build tree's; the simulated HID layer is in its
// folder sim/, the trace layer in trace/.
LibraryPaths FindLibraries();

}  // namespace tlx8_tool

#endif

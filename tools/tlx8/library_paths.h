// Where the tool finds the library and the simulated HID layer.
#ifndef TLX8_TOOL_LIBRARY_PATHS_H
#define TLX8_TOOL_LIBRARY_PATHS_H

#include <filesystem>

namespace tlx8_tool {

struct LibraryPaths {
    std::filesystem::path library;        // libKorvoTLX8.so.1, KorvoTLX8.dll
    std::filesystem::path simHidLayer;    // the simulated libKorvoUsbHid.so.1, KorvoUsbHid.dll
    std::filesystem::path traceHidLayer;  // the libKorvoUsbHid.so.1 (KorvoUsbHid.dll) that traces
};

// TLX8_LIBRARY, TLX8_SIM_HID_LIBRARY and TLX8_TRACE_HID_LIBRARY when they
// are set. Otherwise the library folder relative to this program's own
// file: the install tree's (lib/ beside bin/, or wherever the libraries
// were installed; on Windows the program's own folder), then the build
// tree's; the simulated HID layer is in its folder sim/ on Windows,
// korvotlx8/sim/ on Linux, the trace layer in trace/ or korvotlx8/trace/.
LibraryPaths FindLibraries();

}  // namespace tlx8_tool

#endif

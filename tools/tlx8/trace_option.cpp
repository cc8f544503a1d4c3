#include "trace_option.h"

#include <cstdlib>

namespace tlx8_tool {

std::string TracingHidLayer(bool simulated, const LibraryPaths& paths) {
    // The trace layer reads its settings on its first call, after this.
    if (simulated) setenv("KORVO_HID_TRACE_TARGET", paths.simHidLayer.c_str(), 1);
    return paths.traceHidLayer;
}

}  // namespace tlx8_tool

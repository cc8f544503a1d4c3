#include "trace_option.h"

#include "platform.h"

namespace tlx8_tool {

std::filesystem::path TracingHidLayer(bool simulated, const LibraryPaths& paths) {
    // The trace layer reads its settings on its first call, after this.
    if (simulated) SetEnvironment("KORVO_HID_TRACE_TARGET", paths.simHidLayer.string());
    return paths.traceHidLayer;
}

}  // namespace tlx8_tool

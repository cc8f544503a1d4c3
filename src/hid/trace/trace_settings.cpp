#include "trace_settings.h"

#include <cstdlib>

#include "platform/shared_module.h"

namespace korvo_hid_trace {
namespace {

// Any object of this module: its address tells the loader which file it is.
const char kThisModule = 0;

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// The HID layer KORVO_HID_TRACE_TARGET_NAME (a name, or a path relative to
// the folder above) one folder above this one's: where the layer for real
// readers lies when this one is in trace/ (Windows) or korvotlx8/trace/.
std::string DefaultTarget() {
    const std::string own = korvo_platform::ModuleFileOf(&kThisModule);
    const size_t separator = own.find_last_of("/\\");
    // Without a folder, the name alone; loading it then finds this layer,
    // which refuses to forward to itself, and the trace says so.
    if (separator == std::string::npos) return KORVO_HID_TRACE_TARGET_NAME;
    const std::string slash(1, own[separator]);
    return own.substr(0, separator) + slash + ".." + slash + KORVO_HID_TRACE_TARGET_NAME;
}

}  // namespace

const TraceSettings& Settings() {
    static const TraceSettings settings = [] {
        TraceSettings read;
        read.target = Variable("KORVO_HID_TRACE_TARGET");
        if (read.target.empty()) read.target = DefaultTarget();
        read.file = Variable("KORVO_HID_TRACE_FILE");
        return read;
    }();
    return settings;
}

}  // namespace korvo_hid_trace

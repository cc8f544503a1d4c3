#include "trace_settings.h"

#include "platform/hid_layer_setting.h"
#include "platform/shared_module.h"
#include "platform/working_folder.h"

namespace korvo_hid_trace {
namespace {

// Any object of this module: its address tells the loader which file it is.
const char kThisModule = 0;

// The working folder when this layer was loaded, which relative paths are
// taken from: a host that changes folder before its first call still gets
// the files its settings named. Kept for the life of the process, as the
// settings are.
const std::string* const kLoadFolder = new std::string(korvo_platform::WorkingFolder());

std::string Variable(const char* name) {
    const char* value = korvo_platform::HidLayerSetting(name);
    return value != nullptr ? value : "";
}

// The HID layer KORVO_HID_TRACE_TARGET_NAME (a name, or a path relative to
// the folder above) one folder above this one's: where the layer for real
// readers lies when this one is in trace/ (Windows) or korvotlx8/trace/.
std::string DefaultTarget() {
    const std::string own = korvo_platform::AbsolutePath(*kLoadFolder, korvo_platform::ModuleFileOf(&kThisModule));
    const size_t separator = own.find_last_of("/\\");
    // Without a folder, the name alone; loading it then finds this layer,
    // which refuses to forward to a trace layer, and the trace says so.
    if (separator == std::string::npos) return KORVO_HID_TRACE_TARGET_NAME;
    const std::string slash(1, own[separator]);
    return own.substr(0, separator) + slash + ".." + slash + KORVO_HID_TRACE_TARGET_NAME;
}

}  // namespace

const TraceSettings& Settings() {
    static const TraceSettings settings = [] {
        TraceSettings read;
        read.target = Variable("KORVO_HID_TRACE_TARGET");
        if (read.target.empty()) {
            read.target = DefaultTarget();
        } else if (korvo_platform::NamesAFolder(read.target)) {
            // A bare name stays the loader's to search for.
            read.target = korvo_platform::AbsolutePath(*kLoadFolder, read.target);
        }
        read.file = Variable("KORVO_HID_TRACE_FILE");
        if (!read.file.empty()) read.file = korvo_platform::AbsolutePath(*kLoadFolder, read.file);
        return read;
    }();
    return settings;
}

}  // namespace korvo_hid_trace

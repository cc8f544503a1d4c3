#include "forward_target.h"

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>

#include "platform/shared_module.h"
#include "platform/working_folder.h"
#include "trace_identity.h"
#include "trace_output.h"
#include "trace_settings.h"

namespace korvo_hid_trace {
namespace {

template <typename Function>
void Bind(korvo_platform::ModuleHandle module, const char* name, Function& function, std::string& missing) {
    function = reinterpret_cast<Function>(korvo_platform::ModuleFunction(module, name));
    if (function == nullptr) missing += std::string(" ") + name;
}

// Whether the loader may be given `path`: anything but a regular file (a
// pipe, a device, a folder) is refused, as opening a pipe waits for a writer
// for ever. A missing file is the loader's to report; a bare name the
// loader's to search for.
bool Loadable(const std::string& path, std::string& reason) {
    if (!korvo_platform::NamesAFolder(path)) return true;
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (error || status.type() == std::filesystem::file_type::regular) return true;
    reason = path + " is not a regular file";
    return false;
}

// Whether an operation of the loaded layer lies in a trace layer: the target
// itself, or one it passes its calls on to.
bool LeadsToATraceLayer(const HidOperations& operations, const std::string& path, std::string& reason) {
    const void* const functions[] = {
        reinterpret_cast<const void*>(operations.count),   reinterpret_cast<const void*>(operations.serialNumber),
        reinterpret_cast<const void*>(operations.product), reinterpret_cast<const void*>(operations.open),
        reinterpret_cast<const void*>(operations.close),   reinterpret_cast<const void*>(operations.write),
        reinterpret_cast<const void*>(operations.read)};
    std::set<std::string> checked;
    for (const void* function : functions) {
        const std::string file = korvo_platform::ModuleFileOf(function);
        if (!checked.insert(file).second) continue;
        const FileKind kind = file.empty() ? FileKind::Unreadable : KindOfFile(file);
        if (kind == FileKind::TraceLayer) {
            reason = path + " is a trace layer, or passes its calls on to one: forwarding to it would never end";
            return true;
        }
        if (kind == FileKind::Unreadable) {
            reason = "cannot tell whether " + path + " is a trace layer: its operations' file " +
                     (file.empty() ? std::string("is unknown") : file + " cannot be read");
            return true;
        }
    }
    return false;
}

// The operations of the layer at `path`; false, with the reason, when there are none to forward to.
bool Load(const std::string& path, HidOperations& operations, std::string& reason) {
    if (!Loadable(path, reason)) return false;
    std::string error;
    const korvo_platform::ModuleHandle module = korvo_platform::LoadModule(path, error);
    if (module == nullptr) {
        reason = "cannot load the HID layer " + path + ": " + error;
        return false;
    }
    std::string missing;
    Bind(module, "GetHidUsbDeviceCount", operations.count, missing);
    Bind(module, "GetHidUsbDeviceSerialNumber", operations.serialNumber, missing);
    Bind(module, "GetHidUsbDeviceProduct", operations.product, missing);
    Bind(module, "HidUsbOpenDevice", operations.open, missing);
    Bind(module, "HidUsbCloseDevice", operations.close, missing);
    Bind(module, "HidUsbWrite", operations.write, missing);
    Bind(module, "HidUsbRead", operations.read, missing);
    if (!missing.empty()) {
        reason = path + " is not a HID layer: it lacks" + missing;
        return false;
    }
    return !LeadsToATraceLayer(operations, path, reason);
}

}  // namespace

const HidOperations* ForwardTarget() {
    static const HidOperations* const target = []() -> const HidOperations* {
        static HidOperations operations;
        std::string reason;
        if (Load(Settings().target, operations, reason)) return &operations;
        TraceLine(std::chrono::system_clock::now(),
                  reason + "; every call fails (KORVO_HID_TRACE_TARGET names the HID layer to forward to)");
        return nullptr;
    }();
    return target;
}

}  // namespace korvo_hid_trace

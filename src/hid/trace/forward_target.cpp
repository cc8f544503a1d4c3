#include "forward_target.h"

#include <chrono>
#include <string>

#include "platform/shared_module.h"
#include "trace_output.h"
#include "trace_settings.h"

namespace korvo_hid_trace {
namespace {

template <typename Function>
void Bind(korvo_platform::ModuleHandle module, const char* name, Function& function, std::string& missing) {
    function = reinterpret_cast<Function>(korvo_platform::ModuleFunction(module, name));
    if (function == nullptr) missing += std::string(" ") + name;
}

// The operations of the layer at `path`; false, with the reason, when there are none to forward to.
bool Load(const std::string& path, HidOperations& operations, std::string& reason) {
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
    // This layer's own file, or a library that only passes its calls on to
    // it, gives this layer's operations back: forwarding to them would never end.
    if (operations.read == &HidUsbRead) {
        reason = path + " leads back to this trace layer";
        return false;
    }
    return true;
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

#include "library.h"

#include "library_paths.h"
#include "platform.h"
#include "trace_option.h"

namespace tlx8_tool {
namespace {

std::string LoadError(const std::filesystem::path& path, const std::string& reason) {
    return "cannot load " + path.u8string() + ": " + reason;
}

}  // namespace

bool LoadTlx8(bool simulated, bool traced, Tlx8Library& library, std::string& error) {
    const LibraryPaths paths = FindLibraries();
    std::string reason;
    const std::filesystem::path hidLayer = traced      ? TracingHidLayer(simulated, paths)
                                           : simulated ? paths.simHidLayer
                                                       : std::filesystem::path();
    // Loaded first, it meets the library's need of the HID layer's name.
    if (!hidLayer.empty()) {
        const Module hidModule = LoadModule(hidLayer, true, reason);
        if (hidModule == nullptr) {
            error = LoadError(hidLayer, reason);
            return false;
        }
        // Any other library would leave the library to load the real HID layer beside it.
        if (!ServesAs(hidModule, TLX8_HID_LAYER_NAME)) {
            error = "cannot use " + hidLayer.u8string() + " as the HID layer: it is not " TLX8_HID_LAYER_NAME;
            return false;
        }
    }
    // Both stay loaded until the tool exits.
    const Module module = LoadModule(paths.library, false, reason);
    if (module == nullptr) {
        error = LoadError(paths.library, reason);
        return false;
    }
    Tlx8Library loaded;
    const std::string missing =
        tlx8_host::BindTlx8Exports([module](const char* name) { return FindFunction(module, name); }, loaded);
    if (!missing.empty()) {
        error = "the library lacks" + missing;
        return false;
    }
    library = loaded;
    return true;
}

}  // namespace tlx8_tool

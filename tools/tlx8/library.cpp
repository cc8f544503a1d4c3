// Loading the library, and the HID layer it is to use, from where the tool
// finds them.
#include "library.h"

#include <filesystem>

#include "platform/shared_module.h"
#include "system.h"

namespace tlx8_tool {
namespace {

struct LibraryPaths {
    std::filesystem::path library;        // libKorvoTLX8.so.1, KorvoTLX8.dll
    std::filesystem::path simHidLayer;    // the simulated libKorvoUsbHid.so.1, KorvoUsbHid.dll
    std::filesystem::path traceHidLayer;  // the libKorvoUsbHid.so.1 (KorvoUsbHid.dll) that traces
};

bool Exists(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
}

std::filesystem::path FromEnvironment(const char* name, const std::filesystem::path& otherwise) {
    const std::filesystem::path value = EnvironmentPath(name);
    return value.empty() ? otherwise : value;
}

// TLX8_LIBRARY, TLX8_SIM_HID_LIBRARY and TLX8_TRACE_HID_LIBRARY when they
// are set. Otherwise the library folder relative to this program's own
// file: the install tree's (lib/ beside bin/, or wherever the libraries
// were installed; on Windows the program's own folder), then the build
// tree's; the simulated HID layer is in its folder sim/ on Windows,
// korvotlx8/sim/ on Linux, the trace layer in trace/ or korvotlx8/trace/.
LibraryPaths FindLibraries() {
    const std::filesystem::path folder = ProgramFolder();
    // The first folder that holds the library; the install tree's when none does,
    // so that the load error names where it was expected.
    std::filesystem::path libraryFolder = folder / TLX8_INSTALL_LIBRARY_FOLDER;
    const std::filesystem::path buildFolder = folder / TLX8_BUILD_LIBRARY_FOLDER;
    if (!Exists(libraryFolder / TLX8_LIBRARY_FILE) && Exists(buildFolder / TLX8_LIBRARY_FILE)) {
        libraryFolder = buildFolder;
    }
    LibraryPaths paths;
    paths.library = FromEnvironment("TLX8_LIBRARY", libraryFolder / TLX8_LIBRARY_FILE);
    paths.simHidLayer = FromEnvironment("TLX8_SIM_HID_LIBRARY", libraryFolder / TLX8_SIM_HID_FILE);
    paths.traceHidLayer = FromEnvironment("TLX8_TRACE_HID_LIBRARY", libraryFolder / TLX8_TRACE_HID_FILE);
    return paths;
}

// The HID layer to load before the library: none for real readers, the
// simulated one, or for a traced run the trace layer, set to forward to the
// simulated readers when `simulated` and to its default, the HID layer for
// real readers, otherwise (unless the trace layer's own
// KORVO_HID_TRACE_TARGET names another).
std::filesystem::path HidLayerToLoad(bool simulated, bool traced, const LibraryPaths& paths) {
    if (!traced) return simulated ? paths.simHidLayer : std::filesystem::path();
    // The trace layer reads its settings on its first call, after this.
    if (simulated) SetEnvironment("KORVO_HID_TRACE_TARGET", paths.simHidLayer.string());
    return paths.traceHidLayer;
}

std::string LoadError(const std::filesystem::path& path, const std::string& reason) {
    return "cannot load " + path.u8string() + ": " + reason;
}

}  // namespace

bool LoadTlx8(bool simulated, bool traced, Tlx8Library& library, std::string& error) {
    const LibraryPaths paths = FindLibraries();
    std::string reason;
    const std::filesystem::path hidLayer = HidLayerToLoad(simulated, traced, paths);
    // Loaded first, it meets the library's need of the HID layer's name.
    if (!hidLayer.empty()) {
        const korvo_platform::ModuleHandle hidModule =
            korvo_platform::LoadModule(hidLayer, reason, korvo_platform::ModuleScope::ForLaterModules);
        if (hidModule == nullptr) {
            error = LoadError(hidLayer, reason);
            return false;
        }
        // Any other library would leave the library to load the real HID layer beside it.
        if (!korvo_platform::ModuleServesAs(hidModule, TLX8_HID_LAYER_NAME)) {
            error = "cannot use " + hidLayer.u8string() + " as the HID layer: it is not " TLX8_HID_LAYER_NAME;
            return false;
        }
    }
    // Both stay loaded until the tool exits.
    const korvo_platform::ModuleHandle module = korvo_platform::LoadModule(paths.library, reason);
    if (module == nullptr) {
        error = LoadError(paths.library, reason);
        return false;
    }
    Tlx8Library loaded;
    const std::string missing = tlx8_host::BindTlx8Exports(
        [module](const char* name) { return korvo_platform::ModuleFunction(module, name); }, loaded);
    if (!missing.empty()) {
        error = "the library lacks" + missing;
        return false;
    }
    library = loaded;
    return true;
}

}  // namespace tlx8_tool

#include "library.h"

#include <dlfcn.h>

#include "library_paths.h"
#include "trace_option.h"

namespace tlx8_tool {
namespace {

std::string LoadError(const std::string& path) {
    const char* reason = dlerror();
    return "cannot load " + path + ": " + (reason != nullptr ? reason : "unknown reason");
}

}  // namespace

bool LoadTlx8(bool simulated, bool traced, Tlx8Library& library, std::string& error) {
    const LibraryPaths paths = FindLibraries();
    const std::string hidLayer = traced ? TracingHidLayer(simulated, paths) : simulated ? paths.simHidLayer : "";
    // Global, so that the library's need of libKorvoUsbHid.so.1 is met by it.
    if (!hidLayer.empty() && dlopen(hidLayer.c_str(), RTLD_NOW | RTLD_GLOBAL) == nullptr) {
        error = LoadError(hidLayer);
        return false;
    }
    // Both stay loaded until the tool exits.
    void* handle = dlopen(paths.library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        error = LoadError(paths.library);
        return false;
    }
    Tlx8Library loaded;
    const std::string missing =
        tlx8_host::BindTlx8Exports([handle](const char* name) { return dlsym(handle, name); }, loaded);
    if (!missing.empty()) {
        error = "the library lacks" + missing;
        return false;
    }
    library = loaded;
    return true;
}

}  // namespace tlx8_tool

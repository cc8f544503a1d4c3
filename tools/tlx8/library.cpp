#include "library.h"

#include <dlfcn.h>

#include "library_paths.h"

namespace tlx8_tool {
namespace {

std::string LoadError(const std::string& path) {
    const char* reason = dlerror();
    return "cannot load " + path + ": " + (reason != nullptr ? reason : "unknown reason");
}

template <typename Function>
bool Resolve(void* handle, const char* name, Function& function, std::string& error) {
    void* symbol = dlsym(handle, name);
    if (symbol == nullptr) {
        error = std::string("the library has no ") + name;
        return false;
    }
    function = reinterpret_cast<Function>(symbol);
    return true;
}

}  // namespace

bool LoadTlx8(bool simulated, Tlx8Library& library, std::string& error) {
    const LibraryPaths paths = FindLibraries();
    // Global, so that the library's need of libKorvoUsbHid.so.1 is met by it.
    if (simulated && dlopen(paths.simHidLayer.c_str(), RTLD_NOW | RTLD_GLOBAL) == nullptr) {
        error = LoadError(paths.simHidLayer);
        return false;
    }
    // Both stay loaded until the tool exits.
    void* handle = dlopen(paths.library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        error = LoadError(paths.library);
        return false;
    }
    Tlx8Library loaded;
    const bool resolved = Resolve(handle, "tlx8LibVer", loaded.libVer, error) &&
                          Resolve(handle, "tlx8GetDeviceCount", loaded.getDeviceCount, error) &&
                          Resolve(handle, "tlx8GetSerialNumber", loaded.getSerialNumber, error) &&
                          Resolve(handle, "tlx8GetDescriptionByIndex", loaded.getDescriptionByIndex, error) &&
                          Resolve(handle, "tlx8GetIndex", loaded.getIndex, error) &&
                          Resolve(handle, "tlx8GetDescriptionBySerialNumber", loaded.getDescriptionBySerialNumber,
                                  error) &&
                          Resolve(handle, "tlx8GetPort", loaded.getPort, error) &&
                          Resolve(handle, "tlx8GetDeviceType", loaded.getDeviceType, error) &&
                          Resolve(handle, "tlx8Open", loaded.open, error) &&
                          Resolve(handle, "tlx8Close", loaded.close, error) &&
                          Resolve(handle, "tlx8Write", loaded.write, error) &&
                          Resolve(handle, "tlx8Read", loaded.read, error);
    if (!resolved) return false;
    library = loaded;
    return true;
}

}  // namespace tlx8_tool

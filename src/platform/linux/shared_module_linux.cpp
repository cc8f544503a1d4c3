#include <dlfcn.h>

#include "platform/shared_module.h"

namespace korvo_platform {

ModuleHandle LoadModule(const std::filesystem::path& path, std::string& error, ModuleScope scope) {
    // Local, its symbols stay out of the process's global scope, where they
    // would answer for those of a module of the same name loaded before;
    // global, a library needing its soname is given this one.
    void* module = dlopen(path.c_str(), RTLD_NOW | (scope == ModuleScope::ForLaterModules ? RTLD_GLOBAL : RTLD_LOCAL));
    if (module == nullptr) {
        const char* reason = dlerror();
        error = reason != nullptr ? reason : "unknown reason";
    }
    return module;
}

void (*ModuleFunction(ModuleHandle module, const char* name))() {
    // Through void (*)(), which converts to any other function type.
    return reinterpret_cast<void (*)()>(dlsym(module, name));
}

bool ModuleServesAs(ModuleHandle module, const char* name) {
    // Only a library already loaded under that soname answers; it is not loaded here.
    void* loaded = dlopen(name, RTLD_NOW | RTLD_NOLOAD);
    if (loaded != nullptr) dlclose(loaded);
    return loaded != nullptr && loaded == module;
}

std::string ModuleFileOf(const void* address) {
    Dl_info info{};
    if (dladdr(address, &info) == 0 || info.dli_fname == nullptr) return "";
    return info.dli_fname;
}

}  // namespace korvo_platform

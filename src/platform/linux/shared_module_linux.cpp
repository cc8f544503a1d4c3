#include <dlfcn.h>

#include "platform/shared_module.h"

namespace korvo_platform {

ModuleHandle LoadModule(const std::string& path, std::string& error) {
    // Local: its symbols stay out of the process's global scope, where they
    // would answer for those of a module of the same name loaded before.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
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

std::string ModuleFileOf(const void* address) {
    Dl_info info{};
    if (dladdr(address, &info) == 0 || info.dli_fname == nullptr) return "";
    return info.dli_fname;
}

}  // namespace korvo_platform

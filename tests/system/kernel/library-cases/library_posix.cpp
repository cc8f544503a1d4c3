// Tlx8() on Linux: the library named by TLX8_LIBRARY, through dlopen.
#include <dlfcn.h>

#include <cstdlib>
#include <stdexcept>

#include "library.h"

namespace kernel_cases {

const tlx8_host::Tlx8Exports& Tlx8() {
    static const tlx8_host::Tlx8Exports exports = [] {
        const char* path = std::getenv("TLX8_LIBRARY");
        // dlopen takes a null path to mean the running program itself, so an unset variable has to
        // be refused before the call.
        if (path == nullptr || *path == '\0') throw std::runtime_error("TLX8_LIBRARY names no library");
        // RTLD_NOW makes an unresolved function fail here instead of in the middle of a case;
        // RTLD_LOCAL keeps the library's symbols reachable through this handle only.
        void* handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) throw std::runtime_error(std::string("cannot load the library: ") + dlerror());
        tlx8_host::Tlx8Exports bound;
        const std::string missing =
            tlx8_host::BindTlx8Exports([handle](const char* name) { return dlsym(handle, name); }, bound);
        if (!missing.empty()) throw std::runtime_error("the library lacks" + missing);
        return bound;
    }();
    return exports;
}

}  // namespace kernel_cases

// Shared libraries loaded at run time (dlopen on Linux, LoadLibrary on
// Windows), for code that forwards to another library chosen by path.
#ifndef KORVO_PLATFORM_SHARED_MODULE_H
#define KORVO_PLATFORM_SHARED_MODULE_H

#include <string>

namespace korvo_platform {

// An opaque handle of a loaded module; null when none.
using ModuleHandle = void*;

// Loads the library at `path`. It stays loaded until the process ends: a
// module that others call into is never pulled from under a call still
// under way, and Windows does not allow unloading from a DLL's own unload.
// Null, with the loader's reason in `error`, when it cannot be loaded.
ModuleHandle LoadModule(const std::string& path, std::string& error);

// The address of the function `name` exports, or null.
void (*ModuleFunction(ModuleHandle module, const char* name))();

// The file of the module (library or program) that holds `address`, as the
// loader knows it; empty when it cannot be told.
std::string ModuleFileOf(const void* address);

}  // namespace korvo_platform

#endif

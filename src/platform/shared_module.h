// Shared libraries loaded at run time (dlopen on Linux, LoadLibraryEx on
// Windows): the one way the trace layer, the tool and the tests load a
// library chosen by path.
#ifndef KORVO_PLATFORM_SHARED_MODULE_H
#define KORVO_PLATFORM_SHARED_MODULE_H

#include <filesystem>
#include <string>

namespace korvo_platform {

// An opaque handle of a loaded module; null when none.
using ModuleHandle = void*;

// Who sees a loaded module's exports besides its handle.
enum class ModuleScope {
    // No one: they do not answer for those of a module of the same name
    // loaded before or after it.
    Own,
    // Modules loaded after it that need a library of its name (a soname, a
    // DLL name) are given it. Windows does so for every module.
    ForLaterModules,
};

// Loads the library at `path`; a path with a folder is taken as it is,
// a bare file name is looked for as the system looks for libraries. On
// Windows, the DLLs it imports are looked for in its own folder first, as
// the run path $ORIGIN makes it on Linux. It stays loaded until the process
// ends: a module that others call into is never pulled from under a call
// still under way, and Windows does not allow unloading from a DLL's own
// unload. Null, with the loader's reason in `error`, when it cannot be
// loaded.
ModuleHandle LoadModule(const std::filesystem::path& path, std::string& error, ModuleScope scope = ModuleScope::Own);

// The address of the function `name` exports, or null.
void (*ModuleFunction(ModuleHandle module, const char* name))();

// Whether a library loaded after `module` that needs the library `name` (a
// soname, a DLL name) is given `module`: it was loaded under that name.
bool ModuleServesAs(ModuleHandle module, const char* name);

// The file of the module (library or program) that holds `address`, as the
// loader knows it; empty when it cannot be told.
std::string ModuleFileOf(const void* address);

}  // namespace korvo_platform

#endif

// What differs between the systems the tool runs on: loading a shared
// library, the tool's own folder, the environment, and the advice on a
// reader that may not be opened; standard streams the tool was started
// without (standard_output.h).
#ifndef TLX8_TOOL_SYSTEM_H
#define TLX8_TOOL_SYSTEM_H

#include <filesystem>
#include <string>

namespace tlx8_tool {

// A loaded shared library. It stays loaded until the tool exits.
using Module = void*;
using ModuleFunction = void (*)();

// Loads the shared library at `path`. With `forLaterLibraries`, libraries
// loaded after it that need one of its name get it (Windows does so for
// every loaded DLL). Null, with a one-line `reason`, when it cannot.
Module LoadModule(const std::filesystem::path& path, bool forLaterLibraries, std::string& reason);
// The exported function `name` of `module`, or null.
ModuleFunction FindFunction(Module module, const char* name);
// Whether a library loaded after `module` that needs the library `name`
// (a soname, a DLL name) is given `module`: it was loaded under that name.
bool ServesAs(Module module, const char* name);

// The folder of this program's own file.
std::filesystem::path ProgramFolder();
// The environment variable `name` as a path; empty when it is unset or empty.
std::filesystem::path EnvironmentPath(const char* name);
// Sets the environment variable `name` for this process and what it loads.
void SetEnvironment(const char* name, const std::string& value);

// What may help when the system refuses to open a reader.
const char* AccessDeniedHint();

}  // namespace tlx8_tool

#endif

// What differs between the systems the tool runs on (loading a library
// is src/platform/shared_module.h): the tool's own folder, the environment, and the advice on a
// reader that may not be opened; standard streams the tool was started
// without (standard_output.h).
#ifndef TLX8_TOOL_SYSTEM_H
#define TLX8_TOOL_SYSTEM_H

#include <filesystem>
#include <string>

namespace tlx8_tool {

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

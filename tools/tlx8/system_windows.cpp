// The tool on Windows: the program's module file name and the wide
// environment.
#include <windows.h>

#include <cstdlib>
#include <string>

#include "system.h"
#include "standard_output.h"

namespace tlx8_tool {
std::filesystem::path ProgramFolder() {
    std::wstring path(32768, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, &path[0], static_cast<DWORD>(path.size()));
    if (length == 0 || length >= path.size()) return ".";
    path.resize(length);
    return std::filesystem::path(path).parent_path();
}

std::filesystem::path EnvironmentPath(const char* name) {
    const std::wstring wideName(name, name + std::char_traits<char>::length(name));
    const wchar_t* value = _wgetenv(wideName.c_str());
    return value != nullptr ? std::filesystem::path(value) : std::filesystem::path();
}

const char* AccessDeniedHint() {
    return "Windows refused access to the reader; another program may hold it open without sharing it: close "
           "that program and try again";
}

// Through the C runtime, whose copy of the environment getenv reads, in
// the DLLs too.
void SetEnvironment(const char* name, const std::string& value) { _putenv_s(name, value.c_str()); }

// A handle the tool opens never takes the place of a standard stream here:
// a missing one stays missing, and writing to it fails.
void HoldClosedStandardStreams() {}

// Windows has no SIGPIPE: a write into a pipe whose reader has gone fails
// (ERROR_NO_DATA), and so does the C runtime's.
void FailWritesToBrokenPipes() {}

}  // namespace tlx8_tool

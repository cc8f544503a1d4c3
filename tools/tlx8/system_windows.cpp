// The tool on Windows: LoadLibraryEx, the program's module file name and the
// wide environment.
#include <windows.h>

#include <cstdlib>
#include <string>

#include "system.h"
#include "standard_output.h"

namespace tlx8_tool {
namespace {

// The system's text for an error code, on one line.
std::string ErrorText(DWORD error) {
    char text[512] = "";
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
                                        text, sizeof text, nullptr);
    std::string message(text, length);
    while (!message.empty() && (message.back() == '\r' || message.back() == '\n' || message.back() == '.' ||
                                message.back() == ' ')) {
        message.pop_back();
    }
    if (message.empty()) message = "unknown reason";
    return message + " (error " + std::to_string(error) + ")";
}

}  // namespace

Module LoadModule(const std::filesystem::path& path, bool /*forLaterLibraries*/, std::string& reason) {
    std::error_code error;
    std::filesystem::path file = std::filesystem::absolute(path, error);
    if (error) file = path;
    file.make_preferred();
    // The DLLs that the library imports (its HID layer) are looked for in
    // its own folder first, as the run path $ORIGIN does on Linux.
    const HMODULE module = LoadLibraryExW(file.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (module == nullptr) reason = ErrorText(GetLastError());
    return module;
}

ModuleFunction FindFunction(Module module, const char* name) {
    // Through void (*)(), which converts to any function type without a warning.
    return reinterpret_cast<ModuleFunction>(GetProcAddress(static_cast<HMODULE>(module), name));
}

bool ServesAs(Module module, const char* name) {
    // A DLL's imports are met by a loaded module of the same base name.
    return GetModuleHandleA(name) == static_cast<HMODULE>(module);
}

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

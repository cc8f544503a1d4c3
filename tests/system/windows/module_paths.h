// Where the modules of a test program were loaded from. The build puts the
// DLLs beside the test programs.
#ifndef TLX8_TESTS_WINDOWS_MODULE_PATHS_H
#define TLX8_TESTS_WINDOWS_MODULE_PATHS_H

#include <windows.h>

#include <string>

// The full path of `module`'s file; null for the program itself.
inline std::wstring ModulePath(HMODULE module) {
    std::wstring path(32768, L'\0');
    path.resize(GetModuleFileNameW(module, &path[0], static_cast<DWORD>(path.size())));
    return path;
}

// The path of `name` in the folder of the running program.
inline std::wstring BesideThisProgram(const wchar_t* name) {
    const std::wstring program = ModulePath(nullptr);
    return program.substr(0, program.find_last_of(L"\\/") + 1) + name;
}

#endif

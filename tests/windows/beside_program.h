// Paths of the files that sit beside the running test program, as the DLLs
// of the build do.
#ifndef TLX8_TESTS_WINDOWS_BESIDE_PROGRAM_H
#define TLX8_TESTS_WINDOWS_BESIDE_PROGRAM_H

#include <windows.h>

#include <string>

inline std::wstring FolderOfThisProgram() {
    std::wstring path(32768, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, &path[0], static_cast<DWORD>(path.size()));
    path.resize(length);
    return path.substr(0, path.find_last_of(L"\\/") + 1);
}

inline std::wstring BesideThisProgram(const wchar_t* name) { return FolderOfThisProgram() + name; }

#endif

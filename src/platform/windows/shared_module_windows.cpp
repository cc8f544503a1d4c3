#include <windows.h>

#include <vector>

#include "platform/shared_module.h"

namespace korvo_platform {
namespace {

std::string LastErrorText() {
    const DWORD code = GetLastError();
    char* text = nullptr;
    const DWORD length =
        FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string reason = length > 0 && text != nullptr ? std::string(text, length) : std::string();
    if (text != nullptr) LocalFree(text);
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' || reason.back() == ' ')) {
        reason.pop_back();
    }
    return (reason.empty() ? std::string("error") : reason) + " (" + std::to_string(code) + ")";
}

}  // namespace

ModuleHandle LoadModule(const std::filesystem::path& path, std::string& error, ModuleScope /*scope*/) {
    HMODULE module = nullptr;
    if (path.has_parent_path()) {
        // The search that starts in the DLL's own folder needs a full path.
        std::error_code failed;
        std::filesystem::path file = std::filesystem::absolute(path, failed);
        if (failed) file = path;
        file.make_preferred();
        module = LoadLibraryExW(file.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    } else {
        module = LoadLibraryExW(path.c_str(), nullptr, 0);
    }
    if (module == nullptr) error = LastErrorText();
    return module;
}

void (*ModuleFunction(ModuleHandle module, const char* name))() {
    return reinterpret_cast<void (*)()>(GetProcAddress(static_cast<HMODULE>(module), name));
}

bool ModuleServesAs(ModuleHandle module, const char* name) {
    // A DLL's imports are met by a loaded module of the same base name.
    return GetModuleHandleA(name) == static_cast<HMODULE>(module);
}

std::string ModuleFileOf(const void* address) {
    HMODULE module = nullptr;
    if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<const char*>(address), &module)) {
        return "";
    }
    // Paths may be longer than MAX_PATH; the name is cut when the buffer is too small.
    for (DWORD size = MAX_PATH; size <= 32768; size *= 2) {
        std::vector<char> path(size);
        const DWORD length = GetModuleFileNameA(module, path.data(), size);
        if (length == 0) return "";
        if (length < size) return std::string(path.data(), length);
    }
    return "";
}

}  // namespace korvo_platform

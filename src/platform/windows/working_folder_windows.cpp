#include <windows.h>

#include <vector>

#include "platform/working_folder.h"

namespace korvo_platform {

std::string WorkingFolder() {
    const DWORD size = GetCurrentDirectoryA(0, nullptr);
    if (size == 0) return "";
    std::vector<char> folder(size);
    const DWORD length = GetCurrentDirectoryA(size, folder.data());
    return length > 0 && length < size ? std::string(folder.data(), length) : "";
}

bool NamesAFolder(const std::string& path) { return path.find_first_of("/\\:") != std::string::npos; }

std::string AbsolutePath(const std::string& folder, const std::string& path) {
    if (folder.empty() || path.empty() || path[0] == '\\' || path[0] == '/') return path;
    // "C:..." names a drive; "C:name", relative to that drive's own folder, is left to the system too.
    if (path.size() >= 2 && path[1] == ':') return path;
    const char last = folder.back();
    return folder + (last == '\\' || last == '/' ? "" : "\\") + path;
}

}  // namespace korvo_platform

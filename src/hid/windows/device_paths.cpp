/*
 * Converts device paths between the UTF-16 that Windows takes and UTF-8, and helps tell whether a
 * device is gone, from a call's error or from its path no longer being listed.
 */
#include "device_paths.h"

namespace korvo_hid {

std::string PathUtf8(const std::wstring& path) {
    if (path.empty()) return {};
    const int size = static_cast<int>(path.size());
    // The first call only measures. With the length given instead of -1, neither call counts or
    // writes a terminating null; a failed measurement gives an empty text.
    const int length = WideCharToMultiByte(CP_UTF8, 0, path.data(), size, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<size_t>(length > 0 ? length : 0), '\0');
    if (length > 0) WideCharToMultiByte(CP_UTF8, 0, path.data(), size, &text[0], length, nullptr, nullptr);
    return text;
}

std::wstring PathUtf16(const std::string& path) {
    if (path.empty()) return {};
    const int size = static_cast<int>(path.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, path.data(), size, nullptr, 0);
    std::wstring text(static_cast<size_t>(length > 0 ? length : 0), L'\0');
    if (length > 0) MultiByteToWideChar(CP_UTF8, 0, path.data(), size, &text[0], length);
    return text;
}

bool IsListed(WinHidApi& api, const std::wstring& path) {
    for (const std::wstring& listed : api.InterfacePaths()) {
        // Compared with CSTR_EQUAL, not tested for truth: unequal strings give a non-zero result
        // too, and 0 means the comparison failed.
        if (CompareStringOrdinal(listed.data(), static_cast<int>(listed.size()), path.data(),
                                 static_cast<int>(path.size()), TRUE) == CSTR_EQUAL) {
            return true;
        }
    }
    return false;
}

bool IsGoneError(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_DEV_NOT_EXIST:
        case ERROR_DEVICE_NOT_CONNECTED:
        case ERROR_DEVICE_REMOVED: return true;
        default: return false;
    }
}

}  // namespace korvo_hid

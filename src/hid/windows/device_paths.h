// Device paths: UTF-16 for Windows, UTF-8 in DeviceInfo, and whether one is
// still among the present interfaces.
#ifndef KORVO_HID_WINDOWS_DEVICE_PATHS_H
#define KORVO_HID_WINDOWS_DEVICE_PATHS_H

#include <windows.h>

#include <string>

#include "win_hid_api.h"

namespace korvo_hid {

std::string PathUtf8(const std::wstring& path);
std::wstring PathUtf16(const std::string& path);

// Whether `path` is still listed, ignoring case as Windows does.
bool IsListed(WinHidApi& api, const std::wstring& path);

// Whether the error of a failed call on a device says that it is gone.
bool IsGoneError(DWORD error);

}  // namespace korvo_hid

#endif

// The seam's real side: SetupAPI lists the HID interfaces, hid.dll reads
// their attributes, texts and capabilities, and reports move by overlapped
// ReadFile and WriteFile.
#include "win_hid_api.h"

#include <setupapi.h>

#include <cwchar>

#include "unique_handle.h"

namespace korvo_hid {
namespace {

// A USB string descriptor holds at most 126 UTF-16 units.
constexpr size_t kHidTextChars = 127;
// Device paths are far shorter; a longer one is skipped.
constexpr size_t kMaxPathChars = 1024;

using HidTextCall = BOOLEAN(NTAPI*)(HANDLE, PVOID, ULONG);

// Runs one of the HidD string calls, which share a signature. On failure `text` keeps its old
// content, so the caller has to clear it.
bool HidText(HidTextCall call, HANDLE handle, std::wstring& text) {
    wchar_t buffer[kHidTextChars + 1] = {};
    // One unit is kept back, so the text ends within the buffer whatever the driver writes.
    if (!call(handle, buffer, static_cast<ULONG>(kHidTextChars * sizeof(wchar_t)))) return false;
    // Ends at the first null, or after 127 units when the driver wrote none.
    text.assign(buffer, wcsnlen(buffer, kHidTextChars));
    return true;
}

// Wraps one handle opened for overlapped I/O. A transfer goes through StartRead or StartWrite,
// then Wait, then Finish, with the same OVERLAPPED throughout; that structure and the buffer must
// stay alive until the transfer has ended.
class RealFile : public WinHidFile {
public:
    explicit RealFile(UniqueHandle handle) : handle_(std::move(handle)) {}

    bool GetAttributes(HIDD_ATTRIBUTES& attributes) override {
        attributes.Size = sizeof attributes;
        return HidD_GetAttributes(handle_.get(), &attributes) != FALSE;
    }
    bool GetSerialNumber(std::wstring& text) override {
        return HidText(HidD_GetSerialNumberString, handle_.get(), text);
    }
    bool GetProduct(std::wstring& text) override { return HidText(HidD_GetProductString, handle_.get(), text); }

    bool GetCaps(HIDP_CAPS& caps) override {
        PHIDP_PREPARSED_DATA data = nullptr;
        if (!HidD_GetPreparsedData(handle_.get(), &data)) return false;
        // The result is kept in a local so that the preparsed data, which hid.dll allocated, is
        // freed on success and failure alike.
        const bool got = HidP_GetCaps(data, &caps) == HIDP_STATUS_SUCCESS;
        HidD_FreePreparsedData(data);
        return got;
    }

    DWORD StartRead(uint8_t* buffer, DWORD length, OVERLAPPED& overlapped) override {
        // FALSE with ERROR_IO_PENDING is the usual answer of a read under way, so the code is
        // handed on for the caller to judge. The byte count pointer is null because the count
        // comes from Finish.
        return ReadFile(handle_.get(), buffer, length, nullptr, &overlapped) ? ERROR_SUCCESS : GetLastError();
    }
    DWORD StartWrite(const uint8_t* data, DWORD length, OVERLAPPED& overlapped) override {
        return WriteFile(handle_.get(), data, length, nullptr, &overlapped) ? ERROR_SUCCESS : GetLastError();
    }
    DWORD Wait(OVERLAPPED& overlapped, HANDLE closed, DWORD timeoutMs) override {
        // The order decides ties: when both events are signalled, the lower index is returned, so
        // a finished transfer wins over a close.
        const HANDLE events[] = {overlapped.hEvent, closed};
        return WaitForMultipleObjects(2, events, FALSE, timeoutMs);
    }
    DWORD Finish(OVERLAPPED& overlapped, DWORD& transferred, bool wait) override {
        transferred = 0;
        return GetOverlappedResult(handle_.get(), &overlapped, &transferred, wait ? TRUE : FALSE) ? ERROR_SUCCESS
                                                                                                  : GetLastError();
    }
    // This only requests the cancellation. The driver may still use the buffer afterwards, so the
    // caller must follow with a waiting Finish, which also tells whether the transfer completed
    // first.
    void Cancel(OVERLAPPED& overlapped) override { CancelIoEx(handle_.get(), &overlapped); }

private:
    UniqueHandle handle_;
};

struct DeviceInfoSetCloser {
    void operator()(HDEVINFO set) const { SetupDiDestroyDeviceInfoList(set); }
};

class RealWinHid : public WinHidApi {
public:
    std::vector<std::wstring> InterfacePaths() override {
        GUID hidClass;
        HidD_GetHidGuid(&hidClass);
        // DIGCF_DEVICEINTERFACE makes the GUID count as an interface class, and DIGCF_PRESENT
        // leaves out interfaces of devices no longer attached.
        const HDEVINFO found = SetupDiGetClassDevsW(&hidClass, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
        if (found == INVALID_HANDLE_VALUE) return {};
        // Frees the set on every way out. The check for INVALID_HANDLE_VALUE comes first because
        // unique_ptr holds back its deleter only for null.
        const std::unique_ptr<void, DeviceInfoSetCloser> set(found);

        std::vector<std::wstring> paths;
        SP_DEVICE_INTERFACE_DATA entry{};
        entry.cbSize = sizeof entry;
        for (DWORD i = 0; SetupDiEnumDeviceInterfaces(found, nullptr, &hidClass, i, &entry); ++i) {
            // The detail structure declares just the first unit of its path; the byte array gives
            // the rest of the path room behind it, and the union keeps the structure's alignment.
            union {
                SP_DEVICE_INTERFACE_DETAIL_DATA_W detail;
                BYTE bytes[sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W) + kMaxPathChars * sizeof(wchar_t)];
            } buffer{};
            // The size of the fixed part only, as SetupAPI requires.
            buffer.detail.cbSize = sizeof buffer.detail;
            // An interface whose path cannot be read is passed over, and the walk goes on with the
            // next index.
            if (!SetupDiGetDeviceInterfaceDetailW(found, &entry, &buffer.detail, sizeof buffer, nullptr, nullptr)) {
                continue;
            }
            // These two bytes are the buffer's last wchar_t. Zeroing them makes the search for the
            // terminator below end within the buffer.
            buffer.bytes[sizeof buffer.bytes - 1] = 0;
            buffer.bytes[sizeof buffer.bytes - 2] = 0;
            paths.emplace_back(buffer.detail.DevicePath);
        }
        return paths;
    }

    std::unique_ptr<WinHidFile> Open(const std::wstring& path, FileAccess access, DWORD& error) override {
        // Zero rights are enough for the HidD queries and ask for neither reading nor writing, so
        // a device in use elsewhere can still be identified.
        const DWORD rights = access == FileAccess::ReadWrite ? GENERIC_READ | GENERIC_WRITE : 0;
        // FILE_FLAG_OVERLAPPED lets a write go out while a read is pending; on a synchronous
        // handle Windows would queue one behind the other.
        const HANDLE handle = CreateFileW(path.c_str(), rights, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                          OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            // Read at once, before another Windows call can replace it.
            error = GetLastError();
            return nullptr;
        }
        error = ERROR_SUCCESS;
        return std::make_unique<RealFile>(UniqueHandle(handle));
    }
};

}  // namespace

WinHidApi& RealWinHidApi() {
    // Created on the first call, which C++ makes thread-safe for a local static. The object holds
    // no state, so all callers can share it.
    static RealWinHid api;
    return api;
}

}  // namespace korvo_hid

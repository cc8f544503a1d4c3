// The few Windows calls the Windows HID backend makes (SetupAPI, hid.dll and
// overlapped file I/O), behind an interface so that the backend's own logic
// runs in tests against a scripted stand-in.
#ifndef KORVO_HID_WINDOWS_WIN_HID_API_H
#define KORVO_HID_WINDOWS_WIN_HID_API_H

#include <windows.h>

extern "C" {
#include <hidsdi.h>
}

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace korvo_hid {

// An open HID interface; destroying it closes its handle. Its calls may come
// from several threads at once, as on a Windows file handle.
class WinHidFile {
public:
    virtual ~WinHidFile() = default;
    // HidD_GetAttributes.
    virtual bool GetAttributes(HIDD_ATTRIBUTES& attributes) = 0;
    // HidD_GetSerialNumberString and HidD_GetProductString; false when the
    // device gives none.
    virtual bool GetSerialNumber(std::wstring& text) = 0;
    virtual bool GetProduct(std::wstring& text) = 0;
    // HidP_GetCaps on the interface's preparsed data.
    virtual bool GetCaps(HIDP_CAPS& caps) = 0;

    // ReadFile and WriteFile of one report, overlapped with `overlapped`,
    // whose event the caller made: ERROR_SUCCESS when done at once,
    // ERROR_IO_PENDING when under way, or the error that failed the call.
    // Either way but the last, the event is signalled once the transfer is done.
    virtual DWORD StartRead(uint8_t* buffer, DWORD length, OVERLAPPED& overlapped) = 0;
    virtual DWORD StartWrite(const uint8_t* data, DWORD length, OVERLAPPED& overlapped) = 0;
    // WaitForMultipleObjects on the transfer's event and on `closed`, in that
    // order: WAIT_OBJECT_0 once the transfer is done, WAIT_OBJECT_0 + 1 once
    // `closed` is signalled first, WAIT_TIMEOUT after `timeoutMs`. One wait
    // covers the whole transfer: nothing wakes the thread before one of them.
    virtual DWORD Wait(OVERLAPPED& overlapped, HANDLE closed, DWORD timeoutMs) = 0;
    // GetOverlappedResult: the transfer's error, ERROR_SUCCESS when it went
    // through, with the bytes it moved; with `wait`, after it has ended.
    virtual DWORD Finish(OVERLAPPED& overlapped, DWORD& transferred, bool wait) = 0;
    // CancelIoEx of one transfer under way.
    virtual void Cancel(OVERLAPPED& overlapped) = 0;
};

enum class FileAccess {
    Query,      // neither read nor write: attributes, texts and capabilities only
    ReadWrite,  // reports in both directions, overlapped
};

class WinHidApi {
public:
    virtual ~WinHidApi() = default;
    // The device paths of the present interfaces of the HID interface class.
    virtual std::vector<std::wstring> InterfacePaths() = 0;
    // CreateFileW with shared read and write; null, with GetLastError's
    // `error`, when the interface could not be opened.
    virtual std::unique_ptr<WinHidFile> Open(const std::wstring& path, FileAccess access, DWORD& error) = 0;
};

// The real Windows calls.
WinHidApi& RealWinHidApi();

}  // namespace korvo_hid

#endif

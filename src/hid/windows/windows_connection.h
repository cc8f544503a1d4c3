// A reader opened through the Windows HID API.
#ifndef KORVO_HID_WINDOWS_WINDOWS_CONNECTION_H
#define KORVO_HID_WINDOWS_WINDOWS_CONNECTION_H

#include <atomic>
#include <memory>
#include <string>

#include "hid/common/backend.h"
#include "unique_handle.h"
#include "win_hid_api.h"

namespace korvo_hid {

class WindowsConnection : public Connection {
public:
    // The longest transfer: the report-id byte and the longest report.
    static constexpr DWORD kMaxTransfer = 1 + tlx8::REPORT_SIZE;

    // `caps` gives the lengths of the device's reports, at most kMaxTransfer.
    WindowsConnection(WinHidApi& api, std::wstring path, std::unique_ptr<WinHidFile> file, const HIDP_CAPS& caps);
    // False when the event that ends transfers on close could not be made.
    bool Usable() const { return closed_ != nullptr; }

    // One output report of the length the device's capabilities give: the
    // report-id byte, the report, zeros. The count is what the driver took;
    // less than the whole is KORVO_HID_WRITE_FAILED, a report longer than
    // the device's KORVO_HID_INVALID_ARGUMENT.
    HidStatus Write(const uint8_t* report, uint32_t length, uint8_t reportId, uint32_t timeoutMs,
                    int32_t& sent) override;
    // One input report without its report-id byte when that is 0.
    HidStatus Read(uint8_t* buffer, uint32_t length, uint32_t timeoutMs, int32_t& received) override;
    // Ends the transfers under way at once, without waiting for them; the
    // handle is closed with the connection, once the last of them has returned.
    void Close() override;

private:
    enum class Direction { In, Out };
    struct Outcome {
        enum Kind { Done, TimedOut, Closed, Failed } kind;
        DWORD transferred;
        DWORD error;  // of a failed transfer
    };

    // One overlapped transfer, waited for until it ends, `timeoutMs` runs
    // out or the connection is closed; cancelled in the latter two cases.
    Outcome Transfer(Direction direction, uint8_t* buffer, DWORD length, uint32_t timeoutMs);
    // The status of a failed transfer: KORVO_HID_DEVICE_GONE, for this call
    // and every later one, when the device has gone; `otherwise` when not.
    HidStatus Failure(DWORD error, HidStatus otherwise);
    // Why no transfer may start, or KORVO_HID_OK.
    HidStatus Unusable() const;

    WinHidApi& api_;
    const std::wstring path_;
    const DWORD inputLength_;
    const DWORD outputLength_;
    const UniqueHandle closed_;  // an event, signalled by Close
    std::atomic<bool> closing_{false};
    std::atomic<bool> gone_{false};
    // Used by any number of transfers at once: a write goes out while a read waits.
    const std::unique_ptr<WinHidFile> file_;
};

}  // namespace korvo_hid

#endif

// A scripted stand-in for the Windows HID API behind the Windows backend's
// seam: it lists the interfaces a test describes and plays each one's
// transfers, completing overlapped I/O through the caller's real events.
#ifndef TLX8_TESTS_WINDOWS_HID_FAKE_WIN_HID_API_H
#define TLX8_TESTS_WINDOWS_HID_FAKE_WIN_HID_API_H

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "hid/windows/win_hid_api.h"

namespace fake_winhid {

constexpr uint16_t kVendorId = 0x23E7;

// What one transfer does when it is started.
struct Step {
    enum Kind {
        Done,     // ends at once: a read with `bytes`, a write taking `taken` bytes
        Never,    // stays under way until the test ends it or it is cancelled
        Racing,   // stays under way, and goes through as it is cancelled: a cancel come too late
        Refused,  // ReadFile or WriteFile itself fails with `error`
        Fails,    // goes under way and ends at once with `error`
    } kind = Done;
    std::vector<uint8_t> bytes;  // a read's report, report-id byte first
    DWORD taken = 0;
    DWORD error = ERROR_SUCCESS;

    static Step Report(std::vector<uint8_t> report) { return Step{Done, std::move(report), 0, ERROR_SUCCESS}; }
    static Step Takes(DWORD bytes) { return Step{Done, {}, bytes, ERROR_SUCCESS}; }
    static Step Pending() { return Step{Never, {}, 0, ERROR_SUCCESS}; }
    static Step ReportAsCancelled(std::vector<uint8_t> report) {
        return Step{Racing, std::move(report), 0, ERROR_SUCCESS};
    }
    static Step TakesAsCancelled(DWORD bytes) { return Step{Racing, {}, bytes, ERROR_SUCCESS}; }
    static Step RefusedWith(DWORD error) { return Step{Refused, {}, 0, error}; }
    static Step FailsWith(DWORD error) { return Step{Fails, {}, 0, error}; }
};

// One HID interface: what listing and the hid.dll calls give, and the
// script and record of its transfers.
struct Interface {
    std::wstring path;
    uint16_t vendorId = kVendorId;
    uint16_t productId = 0x0008;
    std::optional<std::wstring> serialNumber = std::wstring(L"SERIAL");  // none: the call fails
    std::optional<std::wstring> product = std::wstring(L"Reader");
    USHORT inputLength = 65;
    USHORT outputLength = 65;
    bool listed = true;                // among SetupAPI's present interfaces
    DWORD queryError = ERROR_SUCCESS;  // CreateFile without access fails with this
    DWORD openError = ERROR_SUCCESS;   // CreateFile for reading and writing fails with this
    // Runs as CreateFile for reading and writing starts: the device changes under the open.
    std::function<void(Interface&)> onOpen{};

    // What each transfer does; when none is left, a read stays under way
    // and a write takes the whole report.
    std::deque<Step> reads{};
    std::deque<Step> writes{};

    std::vector<std::vector<uint8_t>> written{};  // every buffer handed to WriteFile
    std::vector<DWORD> readLengths{};             // of every ReadFile
    // Of every wait for a transfer: its timeout as it starts, what woke it as it returns.
    std::vector<DWORD> waitTimeouts{};
    std::vector<DWORD> wakes{};
    int cancelled = 0;
    int openFiles = 0;  // of either access
};

class FakeWinHidApi : public korvo_hid::WinHidApi {
public:
    std::vector<std::wstring> InterfacePaths() override;
    std::unique_ptr<korvo_hid::WinHidFile> Open(const std::wstring& path, korvo_hid::FileAccess access,
                                                DWORD& error) override;

    // Adds an interface, or gives the one at `path`. The fake is locked while
    // the callback runs; every read or change of an interface goes through it.
    void Add(Interface added);
    template <typename Body>
    auto With(const std::wstring& path, Body body) {
        std::lock_guard<std::mutex> lock(mutex_);
        return body(*interfaces_.at(path));
    }
    void Clear();
    // Lists the interfaces added in `order` from now on: SetupAPI gives no order.
    void ListInOrder(std::vector<std::wstring> order);
    // Opens for attributes only, as every walk of the devices makes them.
    int QueryOpens();

    // Transfers under way on `path`'s interface, oldest first.
    size_t PendingReads(const std::wstring& path);
    size_t PendingWrites(const std::wstring& path);
    // Waits until `count` reads of `path` are under way.
    void AwaitPendingReads(const std::wstring& path, size_t count);
    // Ends the oldest read under way with a report, or with an error.
    void CompleteRead(const std::wstring& path, const std::vector<uint8_t>& report);
    void FailRead(const std::wstring& path, DWORD error);

private:
    friend class FakeFile;
    struct Transfer {
        std::wstring path;
        bool read;
        uint8_t* buffer;
        DWORD length;
        OVERLAPPED* overlapped;
        Step step;
    };
    DWORD Start(const std::wstring& path, bool read, uint8_t* buffer, DWORD length, OVERLAPPED& overlapped);
    void Cancel(OVERLAPPED& overlapped);
    DWORD Wait(const std::wstring& path, OVERLAPPED& overlapped, HANDLE closed, DWORD timeoutMs);
    static void Place(const Transfer& transfer, const Step& step);
    void EndOldest(const std::wstring& path, bool read, DWORD error, const std::vector<uint8_t>& bytes);
    static void End(const Transfer& transfer, DWORD error, DWORD transferred);

    std::mutex mutex_;
    std::map<std::wstring, std::unique_ptr<Interface>> interfaces_;
    std::vector<std::wstring> order_;  // as added: listing gives them in that order
    std::deque<Transfer> pending_;
    int queryOpens_ = 0;
};

// The fake behind this test program's HID layer.
FakeWinHidApi& Api();

}  // namespace fake_winhid

#endif

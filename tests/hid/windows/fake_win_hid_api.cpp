/*
 * Plays scripted HID transfers under one mutex and reports completions through the caller's
 * OVERLAPPED. A file holds just its path and looks the interface up again on each call, so a
 * change made through With shows at the next one. Starting a transfer takes the next scripted
 * step, which ends it on the spot, refuses it, or queues it until a cancel or the test ends it.
 * The status and byte count are stored before the event is set, and Finish reads them once it is.
 * Files have to be closed before Clear, because looking up a path that is gone throws.
 */
#include "fake_win_hid_api.h"

#include <algorithm>
#include <thread>

#include "hid/windows/windows_backend.h"

namespace fake_winhid {

class FakeFile : public korvo_hid::WinHidFile {
public:
    FakeFile(FakeWinHidApi& api, std::wstring path) : api_(api), path_(std::move(path)) {
        api_.With(path_, [](Interface& i) { return ++i.openFiles; });
    }
    ~FakeFile() override {
        // A destructor is noexcept, so a lookup that throws here ends the program instead of
        // failing one test.
        api_.With(path_, [](Interface& i) { return --i.openFiles; });
    }
    // A copy would not be counted up but would be counted down when destroyed, leaving openFiles
    // too low.
    FakeFile(const FakeFile&) = delete;
    FakeFile& operator=(const FakeFile&) = delete;

    bool GetAttributes(HIDD_ATTRIBUTES& attributes) override {
        return api_.With(path_, [&](Interface& i) {
            attributes.VendorID = i.vendorId;
            attributes.ProductID = i.productId;
            attributes.VersionNumber = 0;
            return true;
        });
    }
    bool GetSerialNumber(std::wstring& text) override { return Text(&Interface::serialNumber, text); }
    bool GetProduct(std::wstring& text) override { return Text(&Interface::product, text); }
    bool GetCaps(HIDP_CAPS& caps) override {
        return api_.With(path_, [&](Interface& i) {
            // Zeroed first, so the capabilities the fake does not script read as 0 and not as
            // leftovers of the caller's.
            caps = HIDP_CAPS{};
            caps.InputReportByteLength = i.inputLength;
            caps.OutputReportByteLength = i.outputLength;
            return true;
        });
    }

    DWORD StartRead(uint8_t* buffer, DWORD length, OVERLAPPED& overlapped) override {
        return api_.Start(path_, true, buffer, length, overlapped);
    }
    DWORD StartWrite(const uint8_t* data, DWORD length, OVERLAPPED& overlapped) override {
        // A write's buffer is only read from.
        return api_.Start(path_, false, const_cast<uint8_t*>(data), length, overlapped);
    }
    DWORD Wait(OVERLAPPED& overlapped, HANDLE closed, DWORD timeoutMs) override {
        return api_.Wait(path_, overlapped, closed, timeoutMs);
    }
    DWORD Finish(OVERLAPPED& overlapped, DWORD& transferred, bool wait) override {
        // Without `wait` this is a poll that leaves `transferred` alone while the event is unset.
        // Wait may have seen the same event already, so it has to be a manual-reset one: an
        // auto-reset event would be used up by then.
        if (WaitForSingleObject(overlapped.hEvent, wait ? INFINITE : 0) != WAIT_OBJECT_0) return ERROR_IO_INCOMPLETE;
        transferred = static_cast<DWORD>(overlapped.InternalHigh);
        return static_cast<DWORD>(overlapped.Internal);
    }
    void Cancel(OVERLAPPED& overlapped) override { api_.Cancel(overlapped); }

private:
    // The member pointer picks the string. An interface with none fails the call and leaves `text`
    // unchanged, while an empty string is a success.
    bool Text(std::optional<std::wstring> Interface::*field, std::wstring& text) {
        return api_.With(path_, [&](Interface& i) {
            if (!(i.*field)) return false;
            text = *(i.*field);
            return true;
        });
    }

    FakeWinHidApi& api_;
    const std::wstring path_;
};

std::vector<std::wstring> FakeWinHidApi::InterfacePaths() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::wstring> paths;
    for (const std::wstring& path : order_) {
        // An unlisted interface stays in the map, so files already open on it go on working.
        if (interfaces_.at(path)->listed) paths.push_back(path);
    }
    return paths;
}

std::unique_ptr<korvo_hid::WinHidFile> FakeWinHidApi::Open(const std::wstring& path, korvo_hid::FileAccess access,
                                                           DWORD& error) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto found = interfaces_.find(path);
        if (found == interfaces_.end()) {
            error = ERROR_FILE_NOT_FOUND;
            return nullptr;
        }
        Interface& i = *found->second;
        // Runs before the error is chosen, so the hook can set openError for this very open. The
        // mutex is held: the hook may change the interface it is given but must not call the fake.
        if (access == korvo_hid::FileAccess::ReadWrite && i.onOpen) i.onOpen(i);
        if (access == korvo_hid::FileAccess::Query) ++queryOpens_;
        error = access == korvo_hid::FileAccess::ReadWrite ? i.openError : i.queryError;
        if (error != ERROR_SUCCESS) return nullptr;
    }
    // Made after the lock is released, since the constructor takes the same non-recursive mutex
    // through With.
    return std::make_unique<FakeFile>(*this, path);
}

void FakeWinHidApi::Add(Interface added) {
    std::lock_guard<std::mutex> lock(mutex_);
    order_.push_back(added.path);
    // Copied before `added` is moved from, so the map key is not read from an emptied string.
    const std::wstring path = added.path;
    interfaces_[path] = std::make_unique<Interface>(std::move(added));
}

void FakeWinHidApi::Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    interfaces_.clear();
    order_.clear();
    // Transfers dropped here never have their events set, so no thread may still be waiting on
    // one. The count of query opens is kept, and tests compare it with an earlier reading.
    pending_.clear();
}

void FakeWinHidApi::ListInOrder(std::vector<std::wstring> order) {
    std::lock_guard<std::mutex> lock(mutex_);
    order_ = std::move(order);
}

int FakeWinHidApi::QueryOpens() {
    std::lock_guard<std::mutex> lock(mutex_);
    return queryOpens_;
}

DWORD FakeWinHidApi::Start(const std::wstring& path, bool read, uint8_t* buffer, DWORD length, OVERLAPPED& overlapped) {
    std::lock_guard<std::mutex> lock(mutex_);
    Interface& i = *interfaces_.at(path);
    std::deque<Step>& script = read ? i.reads : i.writes;
    Step step = read ? Step::Pending() : Step::Takes(length);
    if (!script.empty()) {
        step = script.front();
        script.pop_front();
    }
    // Recorded before the step is acted on, so a refused transfer leaves its trace too.
    if (read) {
        i.readLengths.push_back(length);
    } else {
        i.written.emplace_back(buffer, buffer + length);
    }
    // Holds raw pointers: the caller's buffer and OVERLAPPED must stay alive until the transfer
    // has ended.
    const Transfer transfer{path, read, buffer, length, &overlapped, step};
    switch (step.kind) {
        case Step::Done: Place(transfer, step); return ERROR_SUCCESS;
        case Step::Never:
        case Step::Racing: pending_.push_back(transfer); return ERROR_IO_PENDING;
        case Step::Refused: return step.error;
        // The event is already set when this returns, so the caller learns of the error from
        // Finish and not from the start.
        case Step::Fails: End(transfer, step.error, 0); return ERROR_IO_PENDING;
    }
    return ERROR_GEN_FAILURE;
}

void FakeWinHidApi::Place(const Transfer& transfer, const Step& step) {
    if (transfer.read) {
        // Windows cuts a report to the buffer it is read into.
        const DWORD placed = std::min<DWORD>(transfer.length, static_cast<DWORD>(step.bytes.size()));
        std::copy_n(step.bytes.begin(), placed, transfer.buffer);
        End(transfer, ERROR_SUCCESS, placed);
    } else {
        End(transfer, ERROR_SUCCESS, std::min(step.taken, transfer.length));
    }
}

void FakeWinHidApi::End(const Transfer& transfer, DWORD error, DWORD transferred) {
    // Both fields go in before the event, because the woken thread reads them without taking the
    // mutex. The error is a Win32 code that Finish returns as it is.
    transfer.overlapped->Internal = error;
    transfer.overlapped->InternalHigh = transferred;
    SetEvent(transfer.overlapped->hEvent);
}

void FakeWinHidApi::Cancel(OVERLAPPED& overlapped) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found =
        std::find_if(pending_.begin(), pending_.end(), [&](const Transfer& t) { return t.overlapped == &overlapped; });
    // The transfer has already ended: its result stands and the cancel is not counted.
    if (found == pending_.end()) return;
    ++interfaces_.at(found->path)->cancelled;
    if (found->step.kind == Step::Racing) {
        Place(*found, found->step);
    } else {
        End(*found, ERROR_OPERATION_ABORTED, 0);
    }
    pending_.erase(found);
}

DWORD FakeWinHidApi::Wait(const std::wstring& path, OVERLAPPED& overlapped, HANDLE closed, DWORD timeoutMs) {
    // The mutex is held just to record. Held across the wait, it would keep out the very
    // completion or cancel that ends it.
    With(path, [&](Interface& i) {
        i.waitTimeouts.push_back(timeoutMs);
        return 0;
    });
    // The caller's real events: a close or a completion wakes this thread as it would on Windows.
    const HANDLE events[] = {overlapped.hEvent, closed};
    // With both events set the lower index is returned, so a finished transfer wins over a close.
    const DWORD woke = WaitForMultipleObjects(2, events, FALSE, timeoutMs);
    With(path, [&](Interface& i) {
        i.wakes.push_back(woke);
        return 0;
    });
    return woke;
}

void FakeWinHidApi::EndOldest(const std::wstring& path, bool read, DWORD error, const std::vector<uint8_t>& bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Start appends to the queue, so the first match is the oldest. With no match the call does
    // nothing, which is why tests await a pending read first.
    const auto found = std::find_if(pending_.begin(), pending_.end(),
                                    [&](const Transfer& t) { return t.path == path && t.read == read; });
    if (found == pending_.end()) return;
    const DWORD placed = std::min<DWORD>(found->length, static_cast<DWORD>(bytes.size()));
    std::copy_n(bytes.begin(), placed, found->buffer);
    End(*found, error, error == ERROR_SUCCESS ? placed : 0);
    pending_.erase(found);
}

size_t FakeWinHidApi::PendingReads(const std::wstring& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<size_t>(
        std::count_if(pending_.begin(), pending_.end(), [&](const Transfer& t) { return t.path == path && t.read; }));
}

size_t FakeWinHidApi::PendingWrites(const std::wstring& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<size_t>(
        std::count_if(pending_.begin(), pending_.end(), [&](const Transfer& t) { return t.path == path && !t.read; }));
}

// Takes and releases the lock on each turn so the reading thread can get in. There is no time
// limit.
void FakeWinHidApi::AwaitPendingReads(const std::wstring& path, size_t count) {
    while (PendingReads(path) < count) std::this_thread::yield();
}

void FakeWinHidApi::CompleteRead(const std::wstring& path, const std::vector<uint8_t>& report) {
    EndOldest(path, true, ERROR_SUCCESS, report);
}

void FakeWinHidApi::FailRead(const std::wstring& path, DWORD error) { EndOldest(path, true, error, {}); }

FakeWinHidApi& Api() {
    static FakeWinHidApi api;
    return api;
}

}  // namespace fake_winhid

// This test program's HID layer runs the Windows backend on the fake.
korvo_hid::Backend& korvo_hid::TheBackend() {
    // Api() is fully constructed before the backend is, so at exit it is destroyed after it.
    static WindowsBackend backend(fake_winhid::Api());
    return backend;
}

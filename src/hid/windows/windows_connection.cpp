/*
 * Moves single HID reports over an open interface, each within a timeout. Write and Read first ask
 * Unusable, then pass a local buffer to Transfer and turn its outcome into a status. Failure
 * handles errors and sets gone_, after which further calls are refused. Close sets closing_ and
 * signals closed_, which Transfer waits on beside its own event, so a waiting transfer wakes at
 * once.
 */
#include "windows_connection.h"

#include <algorithm>
#include <cstring>

#include "device_paths.h"

namespace korvo_hid {
namespace {

// INFINITE is a wait without end: the longest timeout stays a bounded wait.
DWORD WaitLimit(uint32_t timeoutMs) { return std::min<DWORD>(timeoutMs, INFINITE - 1); }

}  // namespace

WindowsConnection::WindowsConnection(WinHidApi& api, std::wstring path, std::unique_ptr<WinHidFile> file,
                                     const HIDP_CAPS& caps)
    : api_(api),
      path_(std::move(path)),
      inputLength_(caps.InputReportByteLength),
      outputLength_(caps.OutputReportByteLength),
      closed_(MakeEvent()),
      file_(std::move(file)) {}

// Closing is tested first, so a closed connection reports KORVO_HID_NOT_OPEN even if its device
// was lost before.
HidStatus WindowsConnection::Unusable() const {
    if (closing_) return KORVO_HID_NOT_OPEN;
    if (gone_) return KORVO_HID_DEVICE_GONE;
    return KORVO_HID_OK;
}

HidStatus WindowsConnection::Failure(DWORD error, HidStatus otherwise) {
    // The list is walked only when the error itself does not say that the device is gone.
    // `otherwise` is returned only while the path is still listed.
    if (!IsGoneError(error) && IsListed(api_, path_)) return otherwise;
    gone_ = true;
    return KORVO_HID_DEVICE_GONE;
}

WindowsConnection::Outcome WindowsConnection::Transfer(Direction direction, uint8_t* buffer, DWORD length,
                                                       uint32_t timeoutMs) {
    // Each transfer has its own event, so a read and a write running together cannot wake each
    // other.
    const UniqueHandle done = MakeEvent();
    if (!done) return {Outcome::Failed, 0, GetLastError()};
    OVERLAPPED overlapped{};
    overlapped.hEvent = done.get();
    const DWORD started = direction == Direction::In ? file_->StartRead(buffer, length, overlapped)
                                                     : file_->StartWrite(buffer, length, overlapped);
    // With any other code no transfer is under way and there is nothing to cancel. ERROR_SUCCESS
    // goes on to the wait as well, which finds the event already signalled.
    if (started != ERROR_SUCCESS && started != ERROR_IO_PENDING) return {Outcome::Failed, 0, started};

    const DWORD woke = file_->Wait(overlapped, closed_.get(), WaitLimit(timeoutMs));
    DWORD transferred = 0;
    if (woke == WAIT_OBJECT_0) {
        const DWORD error = file_->Finish(overlapped, transferred, false);
        if (error != ERROR_SUCCESS) return {Outcome::Failed, 0, error};
        return {Outcome::Done, transferred, ERROR_SUCCESS};
    }
    // The transfer still uses `buffer` and `overlapped`: it is cancelled and
    // waited for before they go.
    file_->Cancel(overlapped);
    // Blocks until the driver has let go of both. Returning earlier would let it write into a
    // stack frame that no longer exists.
    const DWORD error = file_->Finish(overlapped, transferred, true);
    if (error == ERROR_SUCCESS) return {Outcome::Done, transferred, ERROR_SUCCESS};  // done before the cancel
    // An error other than the abort is the transfer's own, such as a device removed meanwhile, and
    // is reported as a failure.
    if (error != ERROR_OPERATION_ABORTED) return {Outcome::Failed, 0, error};
    return {woke == WAIT_OBJECT_0 + 1 ? Outcome::Closed : Outcome::TimedOut, transferred, ERROR_SUCCESS};
}

HidStatus WindowsConnection::Write(const uint8_t* report, uint32_t length, uint8_t reportId, uint32_t timeoutMs,
                                   int32_t& sent) {
    const HidStatus unusable = Unusable();
    if (unusable != KORVO_HID_OK) return unusable;
    // A device without output reports takes none.
    if (outputLength_ == 0) return KORVO_HID_WRITE_FAILED;
    // The added 1 is the report-id byte: with an outputLength_ of 65, a length of 64 fits exactly.
    // Testing the upper bound first keeps length + 1 from wrapping to 0.
    if (length > tlx8::REPORT_SIZE || length + 1 > outputLength_) return KORVO_HID_INVALID_ARGUMENT;

    uint8_t out[kMaxTransfer] = {};
    out[0] = reportId;
    std::memcpy(out + 1, report, length);
    // The full outputLength_ is sent whatever the report's length: at 65, a report of 8 bytes goes
    // out as the id, the 8 bytes and 56 zeros.
    const Outcome outcome = Transfer(Direction::Out, out, outputLength_, timeoutMs);
    switch (outcome.kind) {
        case Outcome::Closed: return KORVO_HID_NOT_OPEN;
        case Outcome::Failed: return Failure(outcome.error, KORVO_HID_WRITE_FAILED);
        case Outcome::TimedOut: sent = static_cast<int32_t>(outcome.transferred); return KORVO_HID_TIMEOUT;
        case Outcome::Done: break;
    }
    sent = static_cast<int32_t>(outcome.transferred);
    // The count includes the report-id byte, so at an outputLength_ of 65 only 65 is a full write;
    // 64 gives KORVO_HID_WRITE_FAILED with `sent` at 64.
    return outcome.transferred < outputLength_ ? KORVO_HID_WRITE_FAILED : KORVO_HID_OK;
}

HidStatus WindowsConnection::Read(uint8_t* buffer, uint32_t length, uint32_t timeoutMs, int32_t& received) {
    const HidStatus unusable = Unusable();
    if (unusable != KORVO_HID_OK) return unusable;
    // A device without input reports sends none.
    if (inputLength_ == 0) return KORVO_HID_READ_FAILED;

    uint8_t report[kMaxTransfer] = {};
    // Asks for the device's full input length, not the caller's, because the HID driver refuses a
    // buffer smaller than its input report.
    const Outcome outcome = Transfer(Direction::In, report, inputLength_, timeoutMs);
    switch (outcome.kind) {
        case Outcome::Closed: return KORVO_HID_NOT_OPEN;
        case Outcome::TimedOut: return KORVO_HID_TIMEOUT;
        case Outcome::Failed: return Failure(outcome.error, KORVO_HID_READ_FAILED);
        case Outcome::Done: break;
    }
    // The report-id byte leads; 0 marks a device without numbered reports,
    // and is no part of the report, as hidapi gives it on every platform.
    const size_t total = std::min<size_t>(outcome.transferred, inputLength_);
    // With 65 bytes and a leading 0, one is skipped and 64 remain. With 9 bytes and a leading 3,
    // all 9 remain, the id included.
    const size_t skipped = total > 0 && report[0] == 0 ? 1 : 0;
    // Bounded by the caller's buffer too; what does not fit is dropped with the local copy.
    const size_t copied = std::min<size_t>({length, total - skipped, tlx8::REPORT_SIZE});
    if (copied > 0) std::memcpy(buffer, report + skipped, copied);
    received = static_cast<int32_t>(copied);
    return KORVO_HID_OK;
}

void WindowsConnection::Close() {
    // The flag turns away later calls, while the event reaches those already past Unusable. Being
    // manual-reset, it stays signalled, so it wakes a waiting read and write alike, and also a
    // transfer that has yet to reach its wait.
    closing_ = true;
    if (closed_) SetEvent(closed_.get());
}

}  // namespace korvo_hid

#include "hidapi_connection.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstring>

#include "node_state_after_failure.h"

namespace korvo_hid {
namespace {

using Clock = std::chrono::steady_clock;

// The longest single wait the device takes (poll's limit); a longer
// timeout waits again.
constexpr long long kLongestWaitMs = INT_MAX;

int WaitMs(long long ms) { return static_cast<int>(std::clamp<long long>(ms, 0, kLongestWaitMs)); }

// The wait left until the deadline.
int WaitLeftMs(Clock::time_point deadline) {
    return WaitMs(std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count());
}

}  // namespace

HidapiConnection::HidapiConnection(HidApi& api, std::string path, std::unique_ptr<HidApiDevice> device)
    : api_(api), path_(std::move(path)), device_(std::move(device)) {}

HidStatus HidapiConnection::Unusable() const {
    if (closing_) return KORVO_HID_NOT_OPEN;
    if (gone_) return KORVO_HID_DEVICE_GONE;
    return KORVO_HID_OK;
}

HidStatus HidapiConnection::Failure(const HidApiDevice& device, HidStatus otherwise) {
    // The kernel's word is enough; without it, the node tells, once the
    // removal that follows the failure has had time to show.
    if (device.Disconnected() || NodeStateAfterFailure(api_, path_, closing_) == NodeState::Missing) {
        gone_ = true;
        return KORVO_HID_DEVICE_GONE;
    }
    return closing_ ? KORVO_HID_NOT_OPEN : otherwise;
}

HidStatus HidapiConnection::Write(const uint8_t* report, uint32_t length, uint8_t reportId, uint32_t /*timeoutMs*/,
                                  int32_t& sent) {
    if (length > tlx8::REPORT_SIZE) return KORVO_HID_INVALID_ARGUMENT;
    std::lock_guard<std::mutex> turn(writeTurn_);
    const HidStatus unusable = Unusable();
    if (unusable != KORVO_HID_OK) return unusable;

    uint8_t out[1 + tlx8::REPORT_SIZE];
    out[0] = reportId;
    std::memcpy(out + 1, report, length);
    const size_t total = length + 1;
    const int written = device_->Write(out, total);
    if (written < 0) return Failure(*device_, KORVO_HID_WRITE_FAILED);
    sent = written;
    return static_cast<size_t>(written) < total ? KORVO_HID_WRITE_FAILED : KORVO_HID_OK;
}

HidStatus HidapiConnection::Read(uint8_t* buffer, uint32_t length, uint32_t timeoutMs, int32_t& received) {
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    bool waitedForTurn = false;
    if (!TakeReadTurn(deadline, waitedForTurn)) {
        const HidStatus unusable = Unusable();
        return unusable != KORVO_HID_OK ? unusable : KORVO_HID_TIMEOUT;
    }
    const struct Turn {
        HidapiConnection& connection;
        ~Turn() { connection.GiveBackReadTurn(); }
    } turn{*this};

    // The first wait is the whole timeout; only a wait cut short, or one
    // longer than the device takes at once, asks the clock what is left.
    int waitMs = waitedForTurn ? WaitLeftMs(deadline) : WaitMs(timeoutMs);
    uint8_t report[tlx8::REPORT_SIZE];
    for (;;) {
        const HidStatus unusable = Unusable();
        if (unusable != KORVO_HID_OK) return unusable;

        const int read = device_->ReadTimeout(report, sizeof report, waitMs);
        if (read < 0) return Failure(*device_, KORVO_HID_READ_FAILED);
        if (read > 0) {
            const size_t copied = std::min<size_t>({length, static_cast<size_t>(read), sizeof report});
            if (copied > 0) std::memcpy(buffer, report, copied);
            received = static_cast<int32_t>(copied);
            return KORVO_HID_OK;
        }
        if (Clock::now() >= deadline) return KORVO_HID_TIMEOUT;
        waitMs = WaitLeftMs(deadline);
    }
}

bool HidapiConnection::TakeReadTurn(Clock::time_point deadline, bool& waited) {
    std::unique_lock<std::mutex> lock(readTurnMutex_);
    waited = reading_;
    if (!readTurnFree_.wait_until(lock, deadline, [&] { return !reading_ || closing_; }) || closing_) return false;
    reading_ = true;
    return true;
}

void HidapiConnection::GiveBackReadTurn() {
    {
        std::lock_guard<std::mutex> lock(readTurnMutex_);
        reading_ = false;
    }
    readTurnFree_.notify_one();
}

void HidapiConnection::Close() {
    closing_ = true;
    // Reads waiting for their turn end too. Through the lock once: a read
    // that looked at closing_ before it was set is waiting by now, so the
    // notification reaches it.
    { const std::lock_guard<std::mutex> lock(readTurnMutex_); }
    readTurnFree_.notify_all();
    // After closing_: a read that looked before it was set finds its wait
    // woken, one that looks after it does not wait. Last, and outside the
    // lock, so that the woken read, on its way out, does not have to wait
    // for this thread to let go of the lock.
    device_->Wake();
}

}  // namespace korvo_hid

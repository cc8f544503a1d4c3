#include "hidapi_connection.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "node_state_after_failure.h"

namespace korvo_hid {
namespace {

using Clock = std::chrono::steady_clock;

// The wait for the next read slice: up to the deadline, at most one slice.
int NextSliceMs(Clock::time_point deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::clamp<decltype(left)>(left, 0, HidapiConnection::kReadSliceMs));
}

}  // namespace

HidapiConnection::HidapiConnection(HidApi& api, std::string path, std::unique_ptr<HidApiDevice> reading,
                                   std::unique_ptr<HidApiDevice> writing)
    : api_(api),
      path_(std::move(path)),
      readingDevice_(std::move(reading)),
      writingDevice_(std::move(writing)) {}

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

HidStatus HidapiConnection::Write(const uint8_t* report, uint32_t length, uint8_t reportId,
                                  uint32_t /*timeoutMs*/, int32_t& sent) {
    if (length > kMaxReportLength) return KORVO_HID_INVALID_ARGUMENT;
    std::lock_guard<std::mutex> turn(writeTurn_);
    const HidStatus unusable = Unusable();
    if (unusable != KORVO_HID_OK) return unusable;

    uint8_t out[1 + kMaxReportLength];
    out[0] = reportId;
    std::memcpy(out + 1, report, length);
    const size_t total = length + 1;
    const int written = writingDevice_->Write(out, total);
    if (written < 0) return Failure(*writingDevice_, KORVO_HID_WRITE_FAILED);
    sent = written;
    return static_cast<size_t>(written) < total ? KORVO_HID_WRITE_FAILED : KORVO_HID_OK;
}

HidStatus HidapiConnection::Read(uint8_t* buffer, uint32_t length, uint32_t timeoutMs, int32_t& received) {
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    if (!TakeReadTurn(deadline)) {
        const HidStatus unusable = Unusable();
        return unusable != KORVO_HID_OK ? unusable : KORVO_HID_TIMEOUT;
    }
    const struct Turn {
        HidapiConnection& connection;
        ~Turn() { connection.GiveBackReadTurn(); }
    } turn{*this};

    uint8_t report[kMaxReportLength];
    for (;;) {
        const HidStatus unusable = Unusable();
        if (unusable != KORVO_HID_OK) return unusable;

        const int read = readingDevice_->ReadTimeout(report, sizeof report, NextSliceMs(deadline));
        if (read < 0) return Failure(*readingDevice_, KORVO_HID_READ_FAILED);
        if (read > 0) {
            const size_t copied = std::min<size_t>({length, static_cast<size_t>(read), sizeof report});
            if (copied > 0) std::memcpy(buffer, report, copied);
            received = static_cast<int32_t>(copied);
            return KORVO_HID_OK;
        }
        if (Clock::now() >= deadline) return KORVO_HID_TIMEOUT;
    }
}

bool HidapiConnection::TakeReadTurn(Clock::time_point deadline) {
    std::unique_lock<std::mutex> lock(readTurnMutex_);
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
    // Reads waiting for their turn end now; the one under way, after its slice.
    std::lock_guard<std::mutex> lock(readTurnMutex_);
    readTurnFree_.notify_all();
}

}  // namespace korvo_hid

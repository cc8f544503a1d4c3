#include "hidapi_connection.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace korvo_hid {
namespace {

using Clock = std::chrono::steady_clock;

// The wait for the next read slice: up to the deadline, at most one slice.
int NextSliceMs(Clock::time_point deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::clamp<decltype(left)>(left, 0, HidapiConnection::kReadSliceMs));
}

}  // namespace

HidapiConnection::HidapiConnection(HidApi& api, std::string path, std::unique_ptr<HidApiDevice> device)
    : api_(api), path_(std::move(path)), device_(std::move(device)) {}

HidStatus HidapiConnection::Unusable() const {
    if (closing_ || !device_) return KORVO_HID_NOT_OPEN;
    if (gone_) return KORVO_HID_DEVICE_GONE;
    return KORVO_HID_OK;
}

HidStatus HidapiConnection::Failure(HidStatus otherwise) {
    if (api_.Probe(path_) != NodeState::Missing) return otherwise;
    gone_ = true;
    return KORVO_HID_DEVICE_GONE;
}

HidStatus HidapiConnection::Write(const uint8_t* report, uint32_t length, uint8_t reportId,
                                  uint32_t /*timeoutMs*/, int32_t& sent) {
    if (length > kMaxReportLength) return KORVO_HID_INVALID_ARGUMENT;
    std::lock_guard<std::mutex> lock(mutex_);
    const HidStatus unusable = Unusable();
    if (unusable != KORVO_HID_OK) return unusable;

    uint8_t out[1 + kMaxReportLength];
    out[0] = reportId;
    std::memcpy(out + 1, report, length);
    const size_t total = length + 1;
    const int written = device_->Write(out, total);
    if (written < 0) return Failure(KORVO_HID_WRITE_FAILED);
    sent = written;
    return static_cast<size_t>(written) < total ? KORVO_HID_WRITE_FAILED : KORVO_HID_OK;
}

HidStatus HidapiConnection::Read(uint8_t* buffer, uint32_t length, uint32_t timeoutMs, int32_t& received) {
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    uint8_t report[kMaxReportLength];
    for (;;) {
        // The lock is let go between slices so that a close can come in.
        std::lock_guard<std::mutex> lock(mutex_);
        const HidStatus unusable = Unusable();
        if (unusable != KORVO_HID_OK) return unusable;

        const int read = device_->ReadTimeout(report, sizeof report, NextSliceMs(deadline));
        if (read < 0) return Failure(KORVO_HID_READ_FAILED);
        if (read > 0) {
            const size_t copied = std::min<size_t>({length, static_cast<size_t>(read), sizeof report});
            if (copied > 0) std::memcpy(buffer, report, copied);
            received = static_cast<int32_t>(copied);
            return KORVO_HID_OK;
        }
        if (Clock::now() >= deadline) return KORVO_HID_TIMEOUT;
    }
}

void HidapiConnection::Close() {
    closing_ = true;
    std::lock_guard<std::mutex> lock(mutex_);
    device_.reset();
}

}  // namespace korvo_hid

#include "loopback_connection.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace korvo_hid {

HidStatus LoopbackConnection::Write(const uint8_t* report, uint32_t length, uint8_t /*reportId*/,
                                    uint32_t timeoutMs, int32_t& sent) {
    std::unique_lock<std::mutex> lock(mutex_);
    const bool room = changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                        [&] { return closed_ || pending_.size() < kMaxPending; });
    if (closed_) return KORVO_HID_NOT_OPEN;
    if (!room) return KORVO_HID_TIMEOUT;
    pending_.emplace_back(report, report + length);
    changed_.notify_all();
    // The report-id byte goes out in front of the report.
    sent = static_cast<int32_t>(length) + 1;
    return KORVO_HID_OK;
}

HidStatus LoopbackConnection::Read(uint8_t* buffer, uint32_t length, uint32_t timeoutMs, int32_t& received) {
    std::unique_lock<std::mutex> lock(mutex_);
    const bool arrived = changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                           [&] { return closed_ || !pending_.empty(); });
    if (closed_) return KORVO_HID_NOT_OPEN;
    if (!arrived) return KORVO_HID_TIMEOUT;
    const std::vector<uint8_t> report = std::move(pending_.front());
    pending_.pop_front();
    changed_.notify_all();
    const size_t copied = std::min<size_t>(length, report.size());
    if (copied > 0) std::memcpy(buffer, report.data(), copied);
    received = static_cast<int32_t>(copied);
    return KORVO_HID_OK;
}

void LoopbackConnection::Close() {
    std::lock_guard<std::mutex> lock(mutex_);
    closed_ = true;
    changed_.notify_all();
}

}  // namespace korvo_hid

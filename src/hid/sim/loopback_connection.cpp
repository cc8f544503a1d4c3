/*
 * Queues written reports in memory and gives them back to reads in order; a card's frame is taken
 * only when the queue is empty. One mutex guards the state, and one condition variable serves
 * writers waiting for room, readers waiting for a report and the close that ends both.
 */
#include "loopback_connection.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace korvo_hid {

LoopbackConnection::LoopbackConnection(const SimCard& card)
    : card_(std::in_place, card, std::chrono::steady_clock::now()) {}

HidStatus LoopbackConnection::Write(const uint8_t* report, uint32_t length, uint8_t /*reportId*/, uint32_t timeoutMs,
                                    int32_t& sent) {
    std::unique_lock<std::mutex> lock(mutex_);
    const bool room = changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                        [&] { return closed_ || pending_.size() < kMaxPending; });
    if (closed_) return KORVO_HID_NOT_OPEN;
    if (!room) return KORVO_HID_TIMEOUT;
    pending_.emplace_back(report, report + length);
    // Wakes all, because readers and writers share the variable: a single wakeup could go to
    // another writer and leave a reader asleep.
    changed_.notify_all();
    // The report-id byte goes out in front of the report.
    sent = static_cast<int32_t>(length) + 1;
    return KORVO_HID_OK;
}

HidStatus LoopbackConnection::Read(uint8_t* buffer, uint32_t length, uint32_t timeoutMs, int32_t& received) {
    std::unique_lock<std::mutex> lock(mutex_);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::vector<uint8_t> report;
    for (;;) {
        if (closed_) return KORVO_HID_NOT_OPEN;
        if (!pending_.empty()) {
            report = std::move(pending_.front());
            pending_.pop_front();
            changed_.notify_all();
            break;
        }
        const auto now = std::chrono::steady_clock::now();
        if (card_ && card_->Take(now, kMaxPending)) {
            report = card_->Report();
            break;
        }
        // Comes after the queue and the card, so a timeout of 0 still returns a report that is
        // ready.
        if (now >= deadline) return KORVO_HID_TIMEOUT;
        changed_.wait_until(lock, card_ ? std::min(deadline, card_->Next()) : deadline);
    }
    // The report has already left the queue, so what does not fit is dropped: 64 bytes read into
    // 16 lose the last 48.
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

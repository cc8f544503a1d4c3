/*
 * Wraps the library's open, write and read calls so that a test gets the result code, the outputs
 * and the elapsed time in one struct. Codes come back unjudged, and the checks are left to the
 * caller. A read also keeps the moment it ended, so that a test can time it against an event on
 * another thread.
 */
#include "exchange.h"

#include <gtest/gtest.h>

#include <thread>

#include "library.h"

namespace kernel_cases {

long long MsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(to - from).count();
}

long long MsSince(Clock::time_point from) { return MsBetween(from, Clock::now()); }

Opened Open(uint32_t index) {
    Opened opened;
    opened.code = Tlx8().Open(&opened.device, index);
    return opened;
}

Written Write(uint32_t device, const Bytes& bytes) {
    Written outcome;
    const Clock::time_point start = Clock::now();
    outcome.code = Tlx8().Write(device, bytes.data(), static_cast<uint32_t>(bytes.size()), &outcome.written, 1000);
    outcome.ms = MsSince(start);
    return outcome;
}

Received Read(uint32_t device, uint32_t timeoutMs) {
    Received outcome;
    uint8_t frame[TLX8_REPORT_SIZE] = {};
    const Clock::time_point start = Clock::now();
    outcome.code = Tlx8().Read(device, frame, sizeof frame, &outcome.received, timeoutMs);
    outcome.end = Clock::now();
    outcome.ms = MsBetween(start, outcome.end);
    // The count is checked against the buffer before it serves as a length; a count outside 0 to
    // TLX8_REPORT_SIZE leaves the frame empty.
    if (outcome.code == TLX8_OK && outcome.received >= 0 && outcome.received <= TLX8_REPORT_SIZE) {
        outcome.frame.assign(frame, frame + outcome.received);
    }
    return outcome;
}

std::future<Received> ReadOnAnotherThread(uint32_t device, uint32_t timeoutMs) {
    // The future's destructor waits for the read, so dropping it can block for the whole timeout.
    return std::async(std::launch::async, [device, timeoutMs] { return Read(device, timeoutMs); });
}

void LetTheReadStart() { std::this_thread::sleep_for(std::chrono::milliseconds(150)); }

void Detail(const std::string& text) { ::testing::Test::RecordProperty("detail", text); }

}  // namespace kernel_cases

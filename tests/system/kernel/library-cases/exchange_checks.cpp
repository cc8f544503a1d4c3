/*
 * Runs one scenario each on a reader the caller has opened: an echo, a timeout, writes during a
 * waiting read, and a close during one. The last two start the read on a second thread and give it
 * time to begin before they act. Failures are recorded without stopping the scenario, and the
 * measured times go into the case's detail.
 */
#include "exchange_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "library.h"

namespace kernel_cases {

void ExpectFiveByteEcho(uint32_t device) {
    const Written written = Write(device, kFiveByteFrame);
    EXPECT_EQ(written.code, TLX8_OK);
    EXPECT_EQ(written.written, 5) << "the HID layer counts 65, the report-id byte included";
    const Received echo = Read(device, 1000);
    EXPECT_EQ(echo.code, TLX8_OK);
    EXPECT_EQ(echo.received, 5);
    EXPECT_EQ(echo.frame, kFiveByteFrame);
    Detail("write " + std::to_string(written.ms) + " ms, read " + std::to_string(echo.ms) + " ms");
}

void ExpectTimeoutOfSilentReader(uint32_t device) {
    EXPECT_EQ(Write(device, kFiveByteFrame).code, TLX8_OK);
    constexpr uint32_t kTimeoutMs = 300;
    const Received nothing = Read(device, kTimeoutMs);
    EXPECT_EQ(nothing.code, TLX8_ERR_TIMEOUT);
    // The 10 ms of slack allow for rounding and timer differences: with a timeout of 300, any
    // return from 290 ms up to 999 ms passes.
    EXPECT_GE(nothing.ms, kTimeoutMs - 10) << "not before its time";
    EXPECT_LT(nothing.ms, kTimeoutMs + 700) << "nor much after it";
    Detail("timeoutMs " + std::to_string(kTimeoutMs) + " ms, returned after " + std::to_string(nothing.ms) + " ms");
}

void ExpectWritesWhileReadsWait(uint32_t device, int rounds, long long writeLimitMs) {
    long long slowestWrite = 0;
    long long slowestEcho = 0;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::future<Received> read = ReadOnAnotherThread(device, 3000);
        LetTheReadStart();
        const Clock::time_point sent = Clock::now();
        const Written written = Write(device, kFiveByteFrame);
        EXPECT_EQ(written.code, TLX8_OK);
        EXPECT_LT(written.ms, writeLimitMs) << "the write waited for the read";
        const Received echo = read.get();
        EXPECT_EQ(echo.code, TLX8_OK);
        EXPECT_EQ(echo.frame, kFiveByteFrame);
        // Counted from before the write, so the echo's limit includes the write itself: with a
        // limit of 100, the read must end within 200 ms of the write's start.
        EXPECT_LT(MsBetween(sent, echo.end), 2 * writeLimitMs) << "the read did not take the echo at once";
        slowestWrite = std::max(slowestWrite, written.ms);
        slowestEcho = std::max(slowestEcho, MsBetween(sent, echo.end));
    }
    Detail(std::to_string(rounds) + " rounds; write at most " + std::to_string(slowestWrite) +
           " ms, echo read at most " + std::to_string(slowestEcho) + " ms after it");
}

void ExpectCloseEndsTheRead(uint32_t device) {
    // A read that ignored the close would end about 4850 ms after it, 5000 less the 150 ms head
    // start, far beyond the 1000 ms allowed below.
    std::future<Received> read = ReadOnAnotherThread(device, 5000);
    LetTheReadStart();
    const Clock::time_point closed = Clock::now();
    EXPECT_EQ(Tlx8().Close(device), TLX8_OK);
    const long long closeMs = MsSince(closed);
    const Received ended = read.get();
    EXPECT_EQ(ended.code, TLX8_ERR_NO_DEVICE);
    EXPECT_LT(MsBetween(closed, ended.end), 1000) << "the read waited for its timeout";
    Detail("close " + std::to_string(closeMs) + " ms, read ended " + std::to_string(MsBetween(closed, ended.end)) +
           " ms after the close began");
}

}  // namespace kernel_cases

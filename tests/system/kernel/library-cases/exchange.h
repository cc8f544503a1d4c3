// Calls of the library that the cases make again and again, with the time
// they took.
#ifndef TLX8_KERNEL_CASES_EXCHANGE_H
#define TLX8_KERNEL_CASES_EXCHANGE_H

#include <chrono>
#include <cstdint>
#include <future>
#include <string>
#include <vector>

namespace kernel_cases {

using Clock = std::chrono::steady_clock;
using Bytes = std::vector<uint8_t>;

long long MsBetween(Clock::time_point from, Clock::time_point to);
long long MsSince(Clock::time_point from);

struct Opened {
    int32_t code = -1;
    uint32_t device = 0;
};
Opened Open(uint32_t index);

struct Written {
    int32_t code = -1;
    int32_t written = -1;
    long long ms = 0;
};
Written Write(uint32_t device, const Bytes& bytes);

struct Received {
    int32_t code = -1;
    int32_t received = -1;
    Bytes frame;  // the bytes the library copied
    Clock::time_point end;
    long long ms = 0;
};
Received Read(uint32_t device, uint32_t timeoutMs);
// The same read on a thread of its own.
std::future<Received> ReadOnAnotherThread(uint32_t device, uint32_t timeoutMs);

// Gives a reader thread time to be waiting inside the HID layer.
void LetTheReadStart();

// Adds a figure to the case's line in the rig's table of results.
void Detail(const std::string& text);

}  // namespace kernel_cases

#endif

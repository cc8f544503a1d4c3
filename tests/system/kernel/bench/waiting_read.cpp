#include "waiting_read.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "figures.h"
#include "library.h"

namespace kernel_bench {
namespace {

constexpr uint32_t kLongWaitMs = 120000;

// The times the kernel switched the thread `tid` of this process out and in
// again: each wakeup of a waiting thread is one voluntary switch.
long long ContextSwitches(long tid) {
    std::ifstream status("/proc/self/task/" + std::to_string(tid) + "/status");
    long long total = 0;
    std::string word;
    while (status >> word) {
        if (word == "voluntary_ctxt_switches:" || word == "nonvoluntary_ctxt_switches:") {
            long long count = 0;
            status >> count;
            total += count;
        }
    }
    return total;
}

struct WaitingRead {
    uint32_t device = 0;
    std::atomic<long> tid{0};
    std::future<Clock::time_point> ended;
};

// Opens the first reader and starts a read on it that waits on its own thread.
void Start(WaitingRead& read) {
    if (kernel_cases::Tlx8().Open(&read.device, 0) != TLX8_OK) throw std::runtime_error("tlx8Open failed");
    read.ended = std::async(std::launch::async, [&read] {
        read.tid = static_cast<long>(::syscall(SYS_gettid));
        uint8_t frame[TLX8_REPORT_SIZE];
        int32_t received = 0;
        const int32_t code = kernel_cases::Tlx8().Read(read.device, frame, sizeof frame, &received, kLongWaitMs);
        const Clock::time_point end = Clock::now();
        if (code != TLX8_ERR_NO_DEVICE) throw std::runtime_error("a closed read gave " + std::to_string(code));
        return end;
    });
    while (read.tid == 0) std::this_thread::yield();
}

// The guest's own floor under that figure: the time from an eventfd's signal
// to the return of a thread that waits for it in poll (median).
double WakeFloorUs(int wakes) {
    std::vector<double> latencies;
    for (int i = 0; i < wakes; ++i) {
        const int wake = ::eventfd(0, EFD_CLOEXEC);
        if (wake < 0) throw std::runtime_error("no eventfd");
        std::future<Clock::time_point> woken = std::async(std::launch::async, [wake] {
            pollfd ready{wake, POLLIN, 0};
            ::poll(&ready, 1, static_cast<int>(kLongWaitMs));
            return Clock::now();
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(50 + (i * 20) / wakes));
        const uint64_t one = 1;
        const Clock::time_point signalled = Clock::now();
        if (::write(wake, &one, sizeof one) != sizeof one) throw std::runtime_error("eventfd write failed");
        latencies.push_back(MicrosecondsBetween(signalled, woken.get()));
        ::close(wake);
    }
    return Median(latencies);
}

}  // namespace

void MeasureWaitingRead(int seconds, int closes) {
    {
        WaitingRead read;
        Start(read);
        // Into its wait first; then every switch is a wakeup of the wait.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const long long before = ContextSwitches(read.tid);
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
        const long long after = ContextSwitches(read.tid);
        kernel_cases::Tlx8().Close(read.device);
        read.ended.get();
        Row("a waiting read: wakeups of its thread",
            Fixed(static_cast<double>(after - before) / seconds) + " a second (over " + std::to_string(seconds) + " s)",
            "at most 1 a second is quiet");
    }
    std::vector<double> latencies;
    for (int i = 0; i < closes; ++i) {
        WaitingRead read;
        Start(read);
        // Spread over 20 ms, so that a read that waits in slices is met at
        // every point of its slice.
        std::this_thread::sleep_for(std::chrono::milliseconds(50 + (i * 20) / closes));
        const Clock::time_point close = Clock::now();
        kernel_cases::Tlx8().Close(read.device);
        latencies.push_back(MicrosecondsBetween(close, read.ended.get()));
    }
    Row("close of a waiting read: until the read returns",
        Fixed(Median(latencies) / 1000, 2) + " ms median, " + Fixed(Largest(latencies) / 1000, 2) + " ms at most (" +
            std::to_string(closes) + " closes)",
        "within 1 ms is prompt; the floor: " + Fixed(WakeFloorUs(closes) / 1000, 2) + " ms");
}

}  // namespace kernel_bench

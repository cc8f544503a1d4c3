// The rig's benchmark, run in the guest: the round trip and the lookup
// through the library beside raw hidraw and hidapi, and what a waiting read
// costs. It prints figures ("TLX8-BENCH|what|figures|comparison" lines for
// the rig's table) and fails only when something could not be measured.
//
//   kernel_bench [ROUNDS]    ROUNDS scales every part (default 1)
#include <hidapi.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "figures.h"
#include "lookups.h"
#include "round_trips.h"
#include "virtual_readers.h"
#include "waiting_read.h"

namespace {

// The most hidraw nodes the kernel gives out.
constexpr int kMostReaders = 64;

// Says how long each part took, so that the rig's time stays in view.
class Part {
public:
    explicit Part(const char* name) : name_(name) {}
    ~Part() {
        std::printf("kernel_bench: %s took %.0f ms\n", name_,
                    kernel_bench::MicrosecondsBetween(start_, kernel_bench::Clock::now()) / 1000);
    }
    Part(const Part&) = delete;
    Part& operator=(const Part&) = delete;

private:
    const char* name_;
    kernel_bench::Clock::time_point start_ = kernel_bench::Clock::now();
};

void Run(int rounds) {
    {
        const Part part("the round trips");
        kernel_cases::VirtualReaders loopback({"VB-LOOP"});
        kernel_bench::CompareRoundTrips(loopback.Node("VB-LOOP"), 8 * rounds);
    }
    {
        const Part part("the waiting read");
        kernel_cases::VirtualReaders quiet({"VB-QUIET,silent"});
        kernel_bench::MeasureWaitingRead(rounds, 10 * rounds);
    }
    std::vector<std::string> readers;
    for (int i = 0; i < 8; ++i) readers.push_back("VB-" + std::to_string(i) + ",silent");
    {
        const Part part("the lookups among 8");
        kernel_cases::VirtualReaders plugged(readers);
        kernel_bench::CompareLookups(10 * rounds);
    }
    const Part part("the lookups among 64");
    for (int i = 8; i < kMostReaders; ++i) readers.push_back("VB-" + std::to_string(i) + ",silent");
    kernel_cases::VirtualReaders plugged(readers);
    kernel_bench::CompareLookups(3 * rounds);
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 1;
    if (rounds < 1) {
        std::fprintf(stderr, "kernel_bench: ROUNDS is a whole number from 1\n");
        return 2;
    }
    // A write to a tlx8-virtual that has ended fails the run, not the program.
    std::signal(SIGPIPE, SIG_IGN);
    hid_init();
    try {
        Run(rounds);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "kernel_bench: %s\n", failure.what());
        return 1;
    }
    hid_exit();
    return 0;
}

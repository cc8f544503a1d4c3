// Times an export and the HID calls it makes in one benchmark, one call of
// each in turn, so that both meet the same machine, cache and heap: the
// share that the library adds holds up on a busy machine, where two
// benchmarks run one after the other differ by more than that share.
#ifndef TLX8_BENCH_PAIRED_TIMING_H
#define TLX8_BENCH_PAIRED_TIMING_H

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>

#include "per_call_counts.h"

namespace tlx8_bench {

using Clock = std::chrono::steady_clock;

// What reading the clock twice adds to a timed call, in seconds.
double ClockOverheadSeconds();

// Seconds that `calls` calls of `call` take, the clock's own cost left out.
template <typename Call>
double TimedCalls(Call& call, benchmark::IterationCount calls, double clockOverhead) {
    const Clock::time_point start = Clock::now();
    for (benchmark::IterationCount i = 0; i < calls; ++i) call();
    const Clock::time_point end = Clock::now();
    return std::max(0.0, std::chrono::duration<double>(end - start).count() - clockOverhead);
}

// Calls timed together: enough for a few microseconds, which the clock's
// cost and its steps do not blur.
template <typename Call>
benchmark::IterationCount CallsPerTiming(Call& call, double clockOverhead) {
    constexpr double kTimingSeconds = 2e-6;
    constexpr benchmark::IterationCount kMostCalls = 1024;
    constexpr benchmark::IterationCount kTrialCalls = 16;
    // A slow call is timed alone; the quickest of a few calls tells, as the
    // first may meet cold caches and any may be interrupted.
    double quickest = TimedCalls(call, 1, clockOverhead);
    for (int i = 0; i < 2 && quickest >= kTimingSeconds / 2; ++i) {
        quickest = std::min(quickest, TimedCalls(call, 1, clockOverhead));
    }
    if (quickest >= kTimingSeconds / 2) return 1;
    const double perCall = TimedCalls(call, kTrialCalls, clockOverhead) / kTrialCalls;
    if (perCall * kMostCalls <= kTimingSeconds) return kMostCalls;
    return std::max<benchmark::IterationCount>(1, static_cast<benchmark::IterationCount>(kTimingSeconds / perCall));
}

struct PairedOptions {
    // Runs before each call, untimed; the calls are then timed one by one.
    std::function<void()> prepare;
    // False: no allocations are shown.
    bool countAllocations = true;
};

// The benchmark's time is the export's, per call (register it with
// UseManualTime); its counters: "share%", what the export adds to the time
// of its HID calls; "walks", bus walks per call; "allocs", the HID layer's
// allocations per call; "lib_allocs", the export's allocations beyond those.
template <typename Export, typename Hid>
void RunPaired(benchmark::State& state, const HidLayer& layer, Export viaExport, Hid viaHid,
               const PairedOptions& options = {}) {
    const double clockOverhead = ClockOverheadSeconds();
    const std::function<void()> prepare = options.prepare ? options.prepare : [] {};
    const benchmark::IterationCount calls = options.prepare ? 1 : CallsPerTiming(viaExport, clockOverhead);
    const auto timedPass = [&](auto& call) {
        prepare();
        return TimedCalls(call, calls, clockOverhead);
    };
    double exportSeconds = 0;
    double hidSeconds = 0;
    bool exportFirst = true;
    // Each pass times `calls` calls of each side; the side that goes first alternates.
    while (state.KeepRunningBatch(calls)) {
        double exportPass = 0;
        if (exportFirst) {
            exportPass = timedPass(viaExport);
            hidSeconds += timedPass(viaHid);
        } else {
            hidSeconds += timedPass(viaHid);
            exportPass = timedPass(viaExport);
        }
        exportFirst = !exportFirst;
        exportSeconds += exportPass;
        state.SetIterationTime(exportPass);
    }
    if (hidSeconds > 0) state.counters["share%"] = (exportSeconds - hidSeconds) / hidSeconds * 100;

    const PerCall exportCounts = CountPerCall(layer, prepare, viaExport);
    const PerCall hidCounts = CountPerCall(layer, prepare, viaHid);
    if (exportCounts.walks) state.counters["walks"] = *exportCounts.walks;
    if (!options.countAllocations) return;
    state.counters["allocs"] = hidCounts.allocations;
    state.counters["lib_allocs"] = exportCounts.allocations - hidCounts.allocations;
}

}  // namespace tlx8_bench

#endif

// Bus walks and allocations per call, counted outside the timed loop.
#ifndef TLX8_BENCH_PER_CALL_COUNTS_H
#define TLX8_BENCH_PER_CALL_COUNTS_H

#include <cstdint>
#include <optional>

#include "allocation_counter.h"
#include "hid_layer.h"

namespace tlx8_bench {

// Calls made to count; the counts of a call do not vary, so two will do
// (an even number: a hot-plug before each call then leaves the readers as
// they were).
constexpr int kCountedCalls = 2;

struct PerCall {
    std::optional<double> walks;  // when the layer has a bus
    double allocations = 0;       // on every thread, the stand-in's left out
};

// What `call` costs on average over a few calls, each after `prepare`
// (whose allocations are not counted; its walks are). No other thread may
// allocate meanwhile.
template <typename Prepare, typename Call>
PerCall CountPerCall(const HidLayer& layer, Prepare prepare, Call call) {
    const uint64_t walksBefore = layer.walks ? layer.walks() : 0;
    // Signed: a count that went wrong shows below zero rather than wrapping.
    int64_t allocations = 0;
    for (int i = 0; i < kCountedCalls; ++i) {
        prepare();
        const uint64_t before = AllocationsSoFar();
        call();
        allocations += static_cast<int64_t>(AllocationsSoFar() - before);
    }
    PerCall perCall;
    if (layer.walks) {
        const uint64_t walks = layer.walks() - walksBefore;
        if (layer.standInAllocations) allocations -= static_cast<int64_t>(layer.standInAllocations(walks));
        perCall.walks = static_cast<double>(walks) / kCountedCalls;
    }
    perCall.allocations = static_cast<double>(allocations) / kCountedCalls;
    return perCall;
}

template <typename Call>
PerCall CountPerCall(const HidLayer& layer, Call call) {
    return CountPerCall(
        layer, [] {}, call);
}

}  // namespace tlx8_bench

#endif

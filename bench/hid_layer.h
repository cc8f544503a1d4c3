// The HID layer that one benchmark program links under the library, and what
// the benchmarks may ask of it.
#ifndef TLX8_BENCH_HID_LAYER_H
#define TLX8_BENCH_HID_LAYER_H

#include <cstdint>
#include <functional>
#include <vector>

namespace tlx8_bench {

struct HidLayer {
    // The reader counts to measure at; Attach(n) makes n readers attached.
    std::vector<int> readerCounts;
    std::function<void(int readers)> attach;
    // One hot-plug event: a reader plugged in, or out again, so that two
    // calls leave the readers as they were; empty when the layer has none.
    std::function<void()> hotPlug;
    // Bus walks (hid_enumerate) so far; empty when the layer has no bus.
    std::function<uint64_t()> walks;
    // Allocations made by the stand-in under the HID layer in `walks` walks,
    // which are not the HID layer's own.
    std::function<uint64_t(uint64_t walks)> standInAllocations;
    // Called before each round trip, untimed: for a stand-in that keeps
    // what is written to it.
    std::function<void()> beforeRoundTrip;
    // A read with nothing to read waits (for its timeout, a write, a close).
    bool readsWait = false;
    // A write to an open reader wakes a read waiting on it.
    bool writesWakeReads = false;
};

}  // namespace tlx8_bench

#endif

// A write and the read of its echo on one loopback reader, three ways: raw
// hidraw, raw hidapi, and the library through its exports.
#ifndef TLX8_KERNEL_BENCH_ROUND_TRIPS_H
#define TLX8_KERNEL_BENCH_ROUND_TRIPS_H

#include <string>

namespace kernel_bench {

// Runs `blocks` blocks of round trips of each kind in turn, each block on a
// device opened for it, and prints their medians side by side.
void CompareRoundTrips(const std::string& node, int blocks);

}  // namespace kernel_bench

#endif

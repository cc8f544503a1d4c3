// Counts the heap allocations made through operator new, per thread. The
// benchmark programs replace the global operator new with a counting one.
#ifndef TLX8_BENCH_ALLOCATION_COUNTER_H
#define TLX8_BENCH_ALLOCATION_COUNTER_H

#include <cstdint>

namespace tlx8_bench {

// Allocations made so far on the calling thread (operator new of every form).
uint64_t AllocationsOnThisThread();

}  // namespace tlx8_bench

#endif

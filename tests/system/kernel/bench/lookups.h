// A lookup by serial number of the last of several readers: the library's
// tlx8GetIndex beside a naive walk with hid_enumerate.
#ifndef TLX8_KERNEL_BENCH_LOOKUPS_H
#define TLX8_KERNEL_BENCH_LOOKUPS_H

namespace kernel_bench {

// Looks up the reader at the last index among those plugged in, `rounds`
// times each way, in turn, and prints the medians side by side.
void CompareLookups(int rounds);

}  // namespace kernel_bench

#endif

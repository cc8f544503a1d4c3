// What a read that waits on a silent reader costs while it waits (the
// wakeups of its thread), and how soon a close on another thread ends it.
#ifndef TLX8_KERNEL_BENCH_WAITING_READ_H
#define TLX8_KERNEL_BENCH_WAITING_READ_H

namespace kernel_bench {

// Watches one waiting read for `seconds`, then closes `closes` waiting reads
// at moments spread over 20 ms after each read began.
void MeasureWaitingRead(int seconds, int closes);

}  // namespace kernel_bench

#endif

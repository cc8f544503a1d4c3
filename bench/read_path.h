// The read path on one open reader, through the exports and through the HID
// calls they make: a round trip (write, then read the report back), a read
// on one thread woken by a write on another, and a close during a read.
#ifndef TLX8_BENCH_READ_PATH_H
#define TLX8_BENCH_READ_PATH_H

#include "hid_layer.h"

namespace tlx8_bench {

// Registers "round trip", the export and the HID side timed in turn
// (paired_timing.h), and, where the layer's reads wait, "read woken by a
// write/{export,hid}" and "close during a read/{export,hid}", which time
// from the write or the close to the read's return.
// `layer` must outlive the run.
void RegisterReadPath(const HidLayer& layer);

}  // namespace tlx8_bench

#endif

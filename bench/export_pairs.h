// Each export of the library timed beside the HID calls it makes, with the
// bus walks and allocations of one call, at each reader count of the layer.
#ifndef TLX8_BENCH_EXPORT_PAIRS_H
#define TLX8_BENCH_EXPORT_PAIRS_H

#include <string>

#include "hid_layer.h"

namespace tlx8_bench {

// Registers "<export>/readers:N" for each export and each reader count of
// the layer, timed beside its HID calls (paired_timing.h); the lookups look
// for the last reader. With a hot-plug, also "tlx8GetIndex after hot-plug"
// and "tlx8 list after hot-plug". `layer` must outlive the run.
void RegisterExportPairs(const HidLayer& layer);

// The name of one of those benchmarks, as the run reports it.
std::string PairName(const std::string& exportName, int readers);

}  // namespace tlx8_bench

#endif

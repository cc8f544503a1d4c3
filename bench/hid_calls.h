// HID calls made directly, as the library makes them for one export.
#ifndef TLX8_BENCH_HID_CALLS_H
#define TLX8_BENCH_HID_CALLS_H

#include <cstdint>

namespace tlx8_bench {

// The serial numbers at index 0 to `last` of all readers, one HID call
// each: what a lookup by serial number asks when it finds index `last`.
void SerialNumbersUpTo(int32_t last);

}  // namespace tlx8_bench

#endif

// What `tlx8 list` asks of the library, replayed in this process: the device
// count, then for each index its serial number and product text, and the
// port text and the device type looked up by serial number until one lookup
// finds its reader (the first, as a rule), whose answer serves every row.
#ifndef TLX8_BENCH_LIST_REPLAY_H
#define TLX8_BENCH_LIST_REPLAY_H

#include <cstdint>

namespace tlx8_bench {

// The tool's calls of the library's exports; returns the readers listed.
int32_t ListThroughExports(uint16_t modelId);

// The HID calls that those exports make, made directly; returns the count.
int32_t ListThroughHidCalls(uint16_t modelId);

}  // namespace tlx8_bench

#endif

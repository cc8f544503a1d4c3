// Checks of one opened reader that the Linux cases and those of the Windows
// stack under Wine both make; each adds its figures to the case's line.
#ifndef TLX8_KERNEL_CASES_EXCHANGE_CHECKS_H
#define TLX8_KERNEL_CASES_EXCHANGE_CHECKS_H

#include <cstdint>

#include "exchange.h"

namespace kernel_cases {

inline const Bytes kFiveByteFrame = {0x02, 0x41, 0x42, 0x03, 0x5A};

// Writes kFiveByteFrame to a loopback reader and reads it back.
void ExpectFiveByteEcho(uint32_t device);

// A silent reader's read ends with TLX8_ERR_TIMEOUT after its timeout, not before and not much after.
void ExpectTimeoutOfSilentReader(uint32_t device);

// On a loopback reader, each of `rounds` writes goes out while another
// thread's read waits, and that read takes the echo at once: the write
// within `writeLimitMs`, the echo within twice that. Both limits stay far
// below the read's timeout of 3000 ms, which a write held up by the read
// would wait for.
void ExpectWritesWhileReadsWait(uint32_t device, int rounds, long long writeLimitMs);

// Closes a silent reader while another thread's read waits: the read ends at once.
void ExpectCloseEndsTheRead(uint32_t device);

}  // namespace kernel_cases

#endif

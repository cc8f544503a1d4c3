// One tlx8Read over the recording fake HID layer, held to its promises.
#ifndef TLX8_TESTS_FUZZ_READ_CHECK_H
#define TLX8_TESTS_FUZZ_READ_CHECK_H

#include <cstdint>

#include "fake_hid.h"

namespace read_check {

struct ReadCall {
    uint32_t device = 0;
    uint32_t length = 0;
    bool withData = true;      // a null `data` otherwise
    bool withReceived = true;  // a null `received` otherwise
    uint32_t timeoutMs = 0;
    uint8_t fill = 0;  // what the caller's buffer holds before the call
};

// Calls tlx8Read as `call` says, the HID layer answering as `script` says,
// and aborts on any broken promise: the HID read's arguments, the result
// code, `received`, the bytes copied and every byte not to be touched.
void CheckRead(const fake_hid::Script& script, const ReadCall& call);

}  // namespace read_check

#endif

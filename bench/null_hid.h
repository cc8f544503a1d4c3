// A HID layer that does nothing but answer: the library's own cost, and its
// allocations, show alone over it. Its readers are NULL-0000, NULL-0001, ...
#ifndef TLX8_BENCH_NULL_HID_H
#define TLX8_BENCH_NULL_HID_H

#include <cstdint>

#include "constants.h"
#include "hid/KorvoUsbHid.h"

namespace null_hid {

constexpr int32_t kMaxReaders = 64;

struct Settings {
    int32_t readers = 0;  // at most kMaxReaders
    // Every operation but the count answers this status when it is not 0.
    HidStatus failure = KORVO_HID_OK;
    // What each read places in the buffer, whatever length it is asked for.
    uint8_t report[tlx8::REPORT_SIZE] = {0x02, 0x41, 0x42, 0x03, 0x5A};
};

Settings& Current();

}  // namespace null_hid

#endif

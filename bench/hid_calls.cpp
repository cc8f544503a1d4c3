/*
 * Reads serial numbers in index order into one reused buffer; the status is ignored, so a failing
 * index does not end the loop.
 */
#include "hid_calls.h"

#include <benchmark/benchmark.h>

#include "constants.h"
#include "hid/KorvoUsbHid.h"

namespace tlx8_bench {

void SerialNumbersUpTo(int32_t last) {
    char text[tlx8::TEXT_BUFFER_SIZE];
    for (int32_t index = 0; index <= last; ++index) {
        benchmark::DoNotOptimize(
            GetHidUsbDeviceSerialNumber(index, tlx8::DEVICE_FAMILY_ID, 0, text, tlx8::TEXT_BUFFER_SIZE));
    }
    benchmark::ClobberMemory();
}

}  // namespace tlx8_bench

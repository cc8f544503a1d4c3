// Result codes of the exported functions and their derivation from HID statuses.
#ifndef TLX8_RESULT_CODE_H
#define TLX8_RESULT_CODE_H

#include <cstdint>

#include "hid/KorvoUsbHid.h"
#include "tlx8.h"

namespace tlx8 {

using ResultCode = int32_t;

ResultCode TranslateHidStatus(HidStatus status);

}  // namespace tlx8

#endif

// Reader enumeration by index within a selection.
#ifndef TLX8_ENUMERATION_H
#define TLX8_ENUMERATION_H

#include <cstdint>

#include "result_code.h"

namespace tlx8 {

// The product text of the reader at `deviceIndex` into the caller's `text`,
// which must pass CheckTextArgument before the HID layer is asked.
ResultCode GetProductText(int32_t deviceIndex, uint16_t modelId, char* text);

}  // namespace tlx8

#endif

// Finding a reader by its serial number.
#ifndef TLX8_LOOKUP_H
#define TLX8_LOOKUP_H

#include <cstdint>
#include <limits>

#include "result_code.h"

namespace tlx8 {

// Walks the attached readers (all products) in index order, from 0, until
// one reports `serialNumber` or the HID layer refuses an index. Stores the
// index found, or 0, in `deviceIndex` on every completed walk; a refused
// `serialNumber` leaves it untouched. The walk ends with TLX8_ERR_NO_DEVICE
// after `lastIndex` rather than let the index overflow.
ResultCode FindIndexBySerialNumber(const char* serialNumber, int32_t& deviceIndex,
                                   int32_t lastIndex = std::numeric_limits<int32_t>::max());

}  // namespace tlx8

#endif

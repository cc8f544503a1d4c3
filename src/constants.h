// Fixed sizes and identifiers: the one place that names them for the library,
// the HID layers and the tools (the public header names the sizes for hosts).
#ifndef TLX8_CONSTANTS_H
#define TLX8_CONSTANTS_H

#include <cstdint>

#include "tlx8.h"

namespace tlx8 {

// Bytes in one report, in both directions.
constexpr uint32_t REPORT_SIZE = TLX8_REPORT_SIZE;
// Text arguments and text buffers must hold a terminator within this many bytes.
constexpr uint32_t TEXT_LIMIT = TLX8_TEXT_LIMIT;
// Capacity declared to the HID layer for every text it writes.
constexpr uint32_t TEXT_BUFFER_SIZE = 126;
// Capacity with which the port text is written.
constexpr uint32_t PORT_TEXT_SIZE = TLX8_PORT_TEXT_SIZE;
// The reader family: the first identifier of every device selection.
constexpr uint16_t DEVICE_FAMILY_ID = 0x23E7;

}  // namespace tlx8

#endif

// Fixed sizes and identifiers shared by every part of the library.
#ifndef TLX8_CONSTANTS_H
#define TLX8_CONSTANTS_H

#include <cstdint>

namespace tlx8 {

// Bytes in one report, in both directions.
constexpr uint32_t REPORT_SIZE = 64;
// Text arguments and text buffers must hold a terminator within this many bytes.
constexpr uint32_t TEXT_LIMIT = 127;
// Capacity declared to the HID layer for every text it writes.
constexpr uint32_t TEXT_BUFFER_SIZE = 126;
// Capacity with which the port text is written.
constexpr uint32_t PORT_TEXT_SIZE = 10;
// The reader family: the first identifier of every device selection.
constexpr uint16_t DEVICE_FAMILY_ID = 0x23E7;

}  // namespace tlx8

#endif

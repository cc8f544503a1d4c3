// Reading input reports and cutting them down to the frame they carry.
#ifndef TLX8_REPORT_INPUT_H
#define TLX8_REPORT_INPUT_H

#include <cstdint>

#include "constants.h"

namespace tlx8 {

// End-of-frame byte; the frame keeps the one byte that follows it.
constexpr uint8_t END_OF_FRAME = 0x03;

// Sets `frameLength` to the length of the frame that `report` carries: through
// the byte after its last 0x03 among positions 1 to 63, or, without one, up
// to its first zero byte. False when no frame can be cut (the last 0x03 at
// position 63, or no 0x03 and no zero byte at all).
bool ExtractFrame(const uint8_t (&report)[REPORT_SIZE], uint32_t& frameLength);

}  // namespace tlx8

#endif

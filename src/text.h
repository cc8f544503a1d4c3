// Bounded checks of text arguments and bounded formatted writes of text output.
#ifndef TLX8_TEXT_H
#define TLX8_TEXT_H

#include <cstdint>

namespace tlx8 {

// True when `text` is non-null and holds a terminator within its first
// TEXT_LIMIT bytes. Reads no byte past the first terminator.
bool CheckTextArgument(const char* text);

enum class FormatOutcome { WrittenWhole, CapacityRefused, CutShort };

// printf-style write of `format` into `dest` of `capacity` bytes. A capacity
// of 0 or above 0x7FFFFFFF writes nothing at all; otherwise the text is cut to
// capacity - 1 characters if need be and always terminated. No byte after the
// terminator is touched.
FormatOutcome FormatIntoBuffer(char* dest, uint32_t capacity, const char* format, ...);

// True when `bounded`, which may be unterminated within `boundedSize` bytes,
// holds exactly the terminated text `text`. Reads neither past `boundedSize`
// bytes of `bounded` nor past the terminator of `text`.
bool EqualsBoundedText(const char* bounded, uint32_t boundedSize, const char* text);

}  // namespace tlx8

#endif

#include "text.h"

#include <cstdarg>
#include <cstdio>

#include "constants.h"

namespace tlx8 {

bool CheckTextArgument(const char* text) {
    if (text == nullptr) return false;
    for (uint32_t i = 0; i < TEXT_LIMIT; ++i) {
        if (text[i] == '\0') return true;
    }
    return false;
}

FormatOutcome FormatIntoBuffer(char* dest, uint32_t capacity, const char* format, ...) {
    constexpr uint32_t kMaxCapacity = 0x7FFFFFFF;
    if (dest == nullptr || capacity == 0 || capacity > kMaxCapacity) return FormatOutcome::CapacityRefused;

    va_list args;
    va_start(args, format);
    const int needed = std::vsnprintf(dest, capacity, format, args);
    va_end(args);

    if (needed < 0) {
        // An encoding failure: leave a terminated empty text rather than whatever was half-written.
        dest[0] = '\0';
        return FormatOutcome::CutShort;
    }
    return static_cast<uint32_t>(needed) > capacity - 1 ? FormatOutcome::CutShort : FormatOutcome::WrittenWhole;
}

bool EqualsBoundedText(const char* bounded, uint32_t boundedSize, const char* text) {
    for (uint32_t i = 0; i < boundedSize; ++i) {
        if (bounded[i] != text[i]) return false;
        if (bounded[i] == '\0') return true;
    }
    return false;
}

}  // namespace tlx8

#include "text.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "constants.h"

namespace tlx8 {

bool CheckTextArgument(const char* text) {
    // memchr stops at the first match, so no byte past the terminator is read.
    return text != nullptr && std::memchr(text, '\0', TEXT_LIMIT) != nullptr;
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
    // strncmp stops at the first difference or terminator; equal texts also
    // need the terminator within the bound.
    return std::strncmp(bounded, text, boundedSize) == 0 && std::memchr(bounded, '\0', boundedSize) != nullptr;
}

}  // namespace tlx8

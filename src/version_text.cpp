/*
 * Formats a four-part file version as one line of text, either from a version passed in or, in
 * tlx8LibVer, from the one that ReadOwnFileVersion gives.
 */
#include "version_text.h"

#include "text.h"
#include "tlx8.h"

namespace tlx8 {

int32_t WriteVersionText(const FixedFileVersion* version, char* text, uint32_t capacity) {
    if (version == nullptr || text == nullptr) return 1;
    // Each 32-bit half holds two parts, the upper 16 bits first: 0x00020005 gives "2.5".
    const FormatOutcome outcome = FormatIntoBuffer(
        text, capacity, "%s%d.%d.%d.%d", "Korvo TLX-8 Lib ver - ", static_cast<int>(version->mostSignificant >> 16),
        static_cast<int>(version->mostSignificant & 0xFFFF), static_cast<int>(version->leastSignificant >> 16),
        static_cast<int>(version->leastSignificant & 0xFFFF));
    return outcome == FormatOutcome::WrittenWhole ? 0 : 1;
}

}  // namespace tlx8

extern "C" int32_t TLX8_CALL tlx8LibVer(char* text, uint32_t capacity) {
    if (text == nullptr) return 1;
    tlx8::FixedFileVersion version{};
    if (!tlx8::ReadOwnFileVersion(version)) return 1;
    return tlx8::WriteVersionText(&version, text, capacity);
}

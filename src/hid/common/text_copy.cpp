/*
 * Narrows the text element by element, stopping at the source's end or one byte before the
 * buffer's.
 */
#include "text_copy.h"

namespace korvo_hid {

HidStatus CopyText(const std::wstring& source, char* dest, uint32_t capacity) {
    if (dest == nullptr || capacity == 0) return KORVO_HID_INVALID_ARGUMENT;
    const uint32_t room = capacity - 1;
    uint32_t i = 0;
    for (; i < room && i < source.size(); ++i) {
        const wchar_t c = source[i];
        // A null inside the source becomes '?' too, so it cannot end the text early.
        dest[i] = (c > 0 && c < 0x80) ? static_cast<char>(c) : '?';
    }
    dest[i] = '\0';
    return i < source.size() ? KORVO_HID_BUFFER_TOO_SMALL : KORVO_HID_OK;
}

}  // namespace korvo_hid

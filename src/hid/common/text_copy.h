// Copying device texts into callers' single-byte buffers.
#ifndef KORVO_HID_COMMON_TEXT_COPY_H
#define KORVO_HID_COMMON_TEXT_COPY_H

#include <cstdint>
#include <string>

#include "hid/KorvoUsbHid.h"

namespace korvo_hid {

// Writes `source` into `dest` of `capacity` bytes as single-byte text: ASCII
// characters as they are, every other character as '?'. Always terminated;
// a text that does not fit is cut and gives KORVO_HID_BUFFER_TOO_SMALL. A
// null `dest` or a capacity of 0 gives KORVO_HID_INVALID_ARGUMENT.
HidStatus CopyText(const std::wstring& source, char* dest, uint32_t capacity);

}  // namespace korvo_hid

#endif

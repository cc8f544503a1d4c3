// The library's one-line name and version text.
#ifndef TLX8_VERSION_TEXT_H
#define TLX8_VERSION_TEXT_H

#include <cstdint>

#include "platform/file_version.h"

namespace tlx8 {

// Writes "Korvo TLX-8 Lib ver - " and the four parts of `version` into `text`.
// 0 when the whole text was written; 1 when `version` is null (the version
// could not be read; `text` is untouched), or the text was cut or refused.
int32_t WriteVersionText(const FixedFileVersion* version, char* text, uint32_t capacity);

}  // namespace tlx8

#endif

// The twelve exports of the built library, loaded once for the whole program
// as a host program loads it.
#ifndef TLX8_KERNEL_CASES_LIBRARY_H
#define TLX8_KERNEL_CASES_LIBRARY_H

#include <string>

#include "common/tlx8_exports.h"

namespace kernel_cases {

// Loads the library once, as a host program does: on Linux the one named by
// TLX8_LIBRARY, on Windows KorvoTLX8.dll beside the program. Throws when it cannot.
const tlx8_host::Tlx8Exports& Tlx8();

// A text buffer for the library's text outputs, already holding an empty text.
struct TextBuffer {
    char text[TLX8_TEXT_LIMIT] = "";
    std::string str() const { return text; }
};

// The serial number at `index` among readers of `modelId`, or "" with the result code in `code`.
std::string SerialAt(int32_t index, uint16_t modelId = 0, int32_t* code = nullptr);

}  // namespace kernel_cases

#endif

// Bytes and texts as the tools print them, under the tools' names: the
// printing side of the text grammar (src/text_grammar/), which also parses
// every byte text and number the tools read.
#ifndef TLX8_TOOLS_BYTES_TEXT_H
#define TLX8_TOOLS_BYTES_TEXT_H

#include "text_grammar/hex_bytes.h"
#include "text_grammar/printable_text.h"

namespace tlx8_tool {

using text_grammar::HexText;
using text_grammar::PrintableText;

}  // namespace tlx8_tool

#endif

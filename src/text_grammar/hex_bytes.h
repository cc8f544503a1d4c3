// Bytes as the readers' descriptions and the tools' command lines write
// them, and as the tools print them. The grammar is docs/reader-description.md.
#ifndef KORVO_TEXT_GRAMMAR_HEX_BYTES_H
#define KORVO_TEXT_GRAMMAR_HEX_BYTES_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace text_grammar {

// Parses bytes written as pairs of hex digits, either case: "02 41 42",
// "024142", "0241 42". Spaces may come before, between and after pairs,
// never inside one; no 0x, no other white space. 1 to `maxBytes` bytes.
// False, with a one-line `error` and `bytes` untouched, for anything else.
bool ParseHexBytes(std::string_view text, size_t maxBytes, std::vector<uint8_t>& bytes, std::string& error);

// "02 41 42": two upper-case digits a byte, one space between them; what
// ParseHexBytes reads back as the same bytes.
std::string HexText(const std::vector<uint8_t>& bytes);

}  // namespace text_grammar

#endif

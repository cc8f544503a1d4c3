// Bytes as the command lines of the tools give them and as the tools print them.
#ifndef TLX8_TOOLS_BYTES_TEXT_H
#define TLX8_TOOLS_BYTES_TEXT_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tlx8_tool {

// Parses bytes written in hex, as separate words ("02 41 42"), runs of digit
// pairs ("024142") or both; white space inside a word separates bytes too,
// and a word may start with 0x. A word of one digit is one byte. False, with
// a one-line `error`, for anything else or for no bytes at all.
bool ParseHexBytes(const std::vector<std::string>& words, std::vector<uint8_t>& bytes, std::string& error);

// "02 41 42".
std::string HexText(const std::vector<uint8_t>& bytes);

// The bytes as text, every byte that is not printable ASCII as `replacement`.
std::string PrintableText(const std::string& bytes, char replacement);

}  // namespace tlx8_tool

#endif

// The numbers of the readers' descriptions and of the tools' command lines:
// 16-bit USB ids in hex, everything else in decimal. The grammar, and why it
// is so, is docs/reader-description.md.
#ifndef KORVO_TEXT_GRAMMAR_NUMBERS_H
#define KORVO_TEXT_GRAMMAR_NUMBERS_H

#include <cstdint>
#include <string>
#include <string_view>

namespace text_grammar {

// The longest time a text may name, in milliseconds: a day.
constexpr uint32_t kMaxMilliseconds = 24u * 60 * 60 * 1000;

// The value of one hex digit, either case; -1 for any other character.
int HexValue(char c);

// A 16-bit USB id (product or vendor), as lsusb and udev write it: 1 to 4
// hex digits, either case, after an optional 0x or 0X ("0008", "0x23e7",
// "8"). Nothing else: no sign, no white space, no fifth digit.
bool ParseId16(std::string_view text, uint16_t& id);
// What ParseId16 takes, for messages: "a 16-bit id in hex, ...".
std::string Id16Expected();

// A decimal number from `min` to `max`: digits only, without a leading zero
// ("0" itself is one digit), no sign, no white space, not empty.
bool ParseDecimal(std::string_view text, uint32_t min, uint32_t max, uint32_t& value);
// What ParseDecimal takes, for messages: "a decimal number from MIN to MAX".
std::string DecimalExpected(uint32_t min, uint32_t max);

}  // namespace text_grammar

#endif

/*
 * Turns hex ids and decimal numbers from text into integers, and builds the phrases that error
 * messages use for what was expected. Both parsers write their output after the last check, so a
 * refused text leaves the caller's variable as it was.
 */
#include "text_grammar/numbers.h"

namespace text_grammar {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool ParseId16(std::string_view text, uint16_t& id) {
    // "0x" alone becomes empty here and is refused below, while a lone "0" is too short for the
    // prefix test and stays a digit.
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text.remove_prefix(2);
    // Four digits at most, so the value always fits.
    if (text.empty() || text.size() > 4) return false;
    uint32_t value = 0;
    for (const char c : text) {
        const int digit = HexValue(c);
        if (digit < 0) return false;
        value = value * 16 + static_cast<uint32_t>(digit);
    }
    id = static_cast<uint16_t>(value);
    return true;
}

std::string Id16Expected() { return "a 16-bit id in hex, 1 to 4 digits after an optional 0x (0008, 0x23e7)"; }

bool ParseDecimal(std::string_view text, uint32_t min, uint32_t max, uint32_t& value) {
    if (text.empty() || (text.size() > 1 && text[0] == '0')) return false;
    uint64_t parsed = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        // With `max` 50, "512" reaches 5, then 51, and is refused there without reading the 2.
        parsed = parsed * 10 + static_cast<uint64_t>(c - '0');
        // Stops before the value can overflow, however many digits follow.
        if (parsed > max) return false;
    }
    if (parsed < min) return false;
    value = static_cast<uint32_t>(parsed);
    return true;
}

std::string DecimalExpected(uint32_t min, uint32_t max) {
    return "a decimal number from " + std::to_string(min) + " to " + std::to_string(max);
}

}  // namespace text_grammar

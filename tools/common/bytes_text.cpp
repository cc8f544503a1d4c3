/*
 * Converts between bytes and text for the tools. ParseHexBytes splits each word at white space and
 * hands the tokens to ParseToken, which appends their bytes to one list. HexText prints bytes as
 * pairs that ParseHexBytes reads back, and PrintableText keeps a text fit for a message.
 */
#include "common/bytes_text.h"

#include <sstream>

namespace tlx8_tool {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool ParseToken(const std::string& token, std::vector<uint8_t>& bytes, std::string& error) {
    std::string digits = token;
    // Only a 0x with digits after it is a prefix; a bare "0x" keeps its x and is refused as not
    // hex.
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) digits.erase(0, 2);
    for (const char c : digits) {
        if (HexDigit(c) < 0) {
            error = "'" + PrintableText(token, '?') + "' is not hex";
            return false;
        }
    }
    // A lone digit is a whole byte, so "5" and "0x5" give 0x05, while "123" is refused because its
    // pairs would be ambiguous.
    if (digits.size() == 1) {
        bytes.push_back(static_cast<uint8_t>(HexDigit(digits[0])));
        return true;
    }
    if (digits.size() % 2 != 0) {
        error = "'" + token + "' has an odd number of hex digits";
        return false;
    }
    for (size_t i = 0; i < digits.size(); i += 2) {
        bytes.push_back(static_cast<uint8_t>(HexDigit(digits[i]) * 16 + HexDigit(digits[i + 1])));
    }
    return true;
}

}  // namespace

bool ParseHexBytes(const std::vector<std::string>& words, std::vector<uint8_t>& bytes, std::string& error) {
    // Collected apart, so that `bytes` keeps its old content when a later token fails.
    std::vector<uint8_t> parsed;
    for (const std::string& word : words) {
        std::istringstream tokens(word);
        std::string token;
        while (tokens >> token) {
            if (!ParseToken(token, parsed, error)) return false;
        }
    }
    if (parsed.empty()) {
        error = "no bytes given";
        return false;
    }
    bytes = std::move(parsed);
    return true;
}

std::string HexText(const std::vector<uint8_t>& bytes) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (const uint8_t byte : bytes) {
        if (!text.empty()) text += ' ';
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0F];
    }
    return text;
}

std::string PrintableText(const std::string& bytes, char replacement) {
    std::string text = bytes;
    for (char& c : text) {
        // Where char is signed, bytes from 0x80 up are negative and caught by the first
        // comparison; where it is unsigned, by the second.
        if (c < 0x20 || c > 0x7E) c = replacement;
    }
    return text;
}

}  // namespace tlx8_tool

// The tool's byte text: ParseHexBytes against the grammar it documents,
// and round trips through HexText in both directions.
//
// Input: the command line's words, separated by zero bytes (which no word
// can hold); the same bytes are also taken as bytes to print and parse back.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "common/bytes_text.h"

namespace {

using tlx8_tool::HexText;
using tlx8_tool::ParseHexBytes;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The bytes that the words stand for, or nothing when they are refused: white
// space separates bytes; each piece, after an optional 0x, is one hex digit
// (one byte) or pairs of them.
std::optional<std::vector<uint8_t>> ExpectedBytes(const std::vector<std::string>& words) {
    std::vector<uint8_t> bytes;
    for (const std::string& word : words) {
        size_t at = 0;
        while (at < word.size()) {
            if (IsSpace(word[at])) {
                ++at;
                continue;
            }
            const size_t end = std::find_if(word.begin() + static_cast<std::ptrdiff_t>(at), word.end(), IsSpace) -
                               word.begin();
            std::string piece = word.substr(at, end - at);
            at = end;
            if (piece.size() >= 2 && piece[0] == '0' && (piece[1] == 'x' || piece[1] == 'X')) piece.erase(0, 2);
            if (piece.empty() || !std::all_of(piece.begin(), piece.end(), [](char c) { return HexValue(c) >= 0; })) {
                return std::nullopt;
            }
            if (piece.size() == 1) {
                bytes.push_back(static_cast<uint8_t>(HexValue(piece[0])));
                continue;
            }
            if (piece.size() % 2 != 0) return std::nullopt;
            for (size_t i = 0; i < piece.size(); i += 2) {
                bytes.push_back(static_cast<uint8_t>(HexValue(piece[i]) * 16 + HexValue(piece[i + 1])));
            }
        }
    }
    if (bytes.empty()) return std::nullopt;
    return bytes;
}

// "02 41 FF": two upper-case hex digits a byte, one space between them.
bool IsHexText(const std::string& text, size_t byteCount) {
    if (text.size() != (byteCount == 0 ? 0 : 3 * byteCount - 1)) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool ok = i % 3 == 2 ? text[i] == ' ' : std::string("0123456789ABCDEF").find(text[i]) != std::string::npos;
        if (!ok) return false;
    }
    return true;
}

std::vector<uint8_t> ParsedBack(const std::string& text) {
    std::vector<uint8_t> bytes;
    std::string error;
    REQUIRE(ParseHexBytes({text}, bytes, error));
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> words(1);
    for (const char c : input) {
        if (c == '\0') words.emplace_back();
        else words.back() += c;
    }

    const std::vector<uint8_t> untouched = {0xEE};
    std::vector<uint8_t> bytes = untouched;
    std::string error;
    const bool parsed = ParseHexBytes(words, bytes, error);
    const std::optional<std::vector<uint8_t>> expected = ExpectedBytes(words);
    REQUIRE(parsed == expected.has_value());
    if (parsed) {
        REQUIRE(bytes == *expected);
        const std::string text = HexText(bytes);
        REQUIRE(IsHexText(text, bytes.size()));
        REQUIRE(ParsedBack(text) == bytes);
    } else {
        // One printable line, and the caller's bytes as they were.
        REQUIRE(bytes == untouched);
        REQUIRE(!error.empty());
        REQUIRE(std::all_of(error.begin(), error.end(), [](char c) { return c >= 0x20 && c <= 0x7E; }));
    }

    // Any bytes printed parse back to themselves.
    const std::vector<uint8_t> raw(data, data + size);
    const std::string printed = HexText(raw);
    REQUIRE(IsHexText(printed, raw.size()));
    if (!raw.empty()) REQUIRE(ParsedBack(printed) == raw);

    // Printable text keeps every printable byte and replaces every other one.
    const std::string shown = tlx8_tool::PrintableText(input, '?');
    REQUIRE(shown.size() == input.size());
    for (size_t i = 0; i < input.size(); ++i) {
        const bool printable = input[i] >= 0x20 && input[i] <= 0x7E;
        REQUIRE(shown[i] == (printable ? input[i] : '?'));
    }
    return 0;
}

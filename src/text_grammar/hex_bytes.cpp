#include "text_grammar/hex_bytes.h"

#include "text_grammar/numbers.h"
#include "text_grammar/printable_text.h"

namespace text_grammar {
namespace {

// Calls `each` with every run of characters between spaces; stops at the
// first run for which it returns false.
template <typename Each>
bool ForEachRun(std::string_view text, Each each) {
    size_t at = 0;
    while (at < text.size()) {
        if (text[at] == ' ') {
            ++at;
            continue;
        }
        size_t end = text.find(' ', at);
        if (end == std::string_view::npos) end = text.size();
        if (!each(text.substr(at, end - at))) return false;
        at = end;
    }
    return true;
}

// Why `run` holds no whole bytes, or an empty text when it does.
std::string RunFault(std::string_view run) {
    const std::string shown = "'" + PrintableText(run, '?') + "'";
    if (run.size() >= 2 && run[0] == '0' && (run[1] == 'x' || run[1] == 'X')) {
        return shown + " is not hex: bytes are pairs of hex digits, without 0x";
    }
    for (const char c : run) {
        if (HexValue(c) < 0) return shown + " is not hex";
    }
    if (run.size() % 2 != 0) {
        return shown + " has an odd number of hex digits: a byte is two, and a space may not split them";
    }
    return "";
}

}  // namespace

bool ParseHexBytes(std::string_view text, size_t maxBytes, std::vector<uint8_t>& bytes, std::string& error) {
    // Checked and counted first, so that no text makes more than the bytes it may.
    size_t count = 0;
    const bool whole = ForEachRun(text, [&](std::string_view run) {
        error = RunFault(run);
        count += run.size() / 2;
        return error.empty();
    });
    if (!whole) return false;
    if (count == 0) {
        error = "no bytes given";
        return false;
    }
    if (count > maxBytes) {
        error = std::to_string(count) + " bytes given, at most " + std::to_string(maxBytes);
        return false;
    }
    std::vector<uint8_t> parsed;
    parsed.reserve(count);
    ForEachRun(text, [&](std::string_view run) {
        for (size_t i = 0; i < run.size(); i += 2) {
            parsed.push_back(static_cast<uint8_t>(HexValue(run[i]) * 16 + HexValue(run[i + 1])));
        }
        return true;
    });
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

}  // namespace text_grammar

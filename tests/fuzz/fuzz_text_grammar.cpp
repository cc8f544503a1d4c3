// The text grammar (docs/reader-description.md): every parser against a
// plain model of the grammar its header documents, and round trips through
// the printers in both directions.
//
// Input: one text, read as hex bytes, as a 16-bit id, as decimal numbers in
// three ranges and as a reader's description; the same bytes are also taken
// as bytes to print and parse back.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "text_grammar/hex_bytes.h"
#include "text_grammar/numbers.h"
#include "text_grammar/printable_text.h"
#include "text_grammar/reader_description.h"

namespace {

using text_grammar::HexText;
using text_grammar::ParseHexBytes;

constexpr size_t kMaxBytes = 64;

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool IsPrintableLine(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
}

// The bytes that the text stands for, or nothing when it is refused: spaces
// separate runs; each run is pairs of hex digits.
std::optional<std::vector<uint8_t>> ExpectedBytes(const std::string& text) {
    std::vector<uint8_t> bytes;
    std::string run;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != ' ') {
            run += text[i];
            continue;
        }
        if (run.size() % 2 != 0) return std::nullopt;
        for (size_t j = 0; j < run.size(); j += 2) {
            if (HexValue(run[j]) < 0 || HexValue(run[j + 1]) < 0) return std::nullopt;
            bytes.push_back(static_cast<uint8_t>(HexValue(run[j]) * 16 + HexValue(run[j + 1])));
        }
        run.clear();
    }
    if (bytes.empty() || bytes.size() > kMaxBytes) return std::nullopt;
    return bytes;
}

std::optional<uint16_t> ExpectedId(std::string text) {
    if (text.rfind("0x", 0) == 0 || text.rfind("0X", 0) == 0) text.erase(0, 2);
    if (text.empty() || text.size() > 4) return std::nullopt;
    uint16_t id = 0;
    for (const char c : text) {
        if (HexValue(c) < 0) return std::nullopt;
        id = static_cast<uint16_t>(id * 16 + HexValue(c));
    }
    return id;
}

std::optional<uint32_t> ExpectedDecimal(const std::string& text, uint32_t min, uint32_t max) {
    if (text.empty() || text.size() > 10 || (text.size() > 1 && text[0] == '0')) return std::nullopt;
    if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
    const unsigned long long value = std::stoull(text);
    if (value < min || value > max) return std::nullopt;
    return static_cast<uint32_t>(value);
}

// "02 41 FF": two upper-case hex digits a byte, one space between them.
bool IsHexText(const std::string& text, size_t byteCount) {
    if (text.size() != (byteCount == 0 ? 0 : 3 * byteCount - 1)) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool ok =
            i % 3 == 2 ? text[i] == ' ' : std::string("0123456789ABCDEF").find(text[i]) != std::string::npos;
        if (!ok) return false;
    }
    return true;
}

void CheckHexBytes(const std::string& input, const uint8_t* data, size_t size) {
    const std::vector<uint8_t> untouched = {0xEE};
    std::vector<uint8_t> bytes = untouched;
    std::string error;
    const bool parsed = ParseHexBytes(input, kMaxBytes, bytes, error);
    const std::optional<std::vector<uint8_t>> expected = ExpectedBytes(input);
    REQUIRE(parsed == expected.has_value());
    if (parsed) {
        REQUIRE(bytes == *expected);
        const std::string text = HexText(bytes);
        REQUIRE(IsHexText(text, bytes.size()));
        std::vector<uint8_t> back;
        REQUIRE(ParseHexBytes(text, kMaxBytes, back, error) && back == bytes);
    } else {
        // One printable line, and the caller's bytes as they were.
        REQUIRE(bytes == untouched);
        REQUIRE(IsPrintableLine(error));
    }

    // Any bytes printed parse back to themselves.
    const std::vector<uint8_t> raw(data, data + size);
    const std::string printed = HexText(raw);
    REQUIRE(IsHexText(printed, raw.size()));
    if (!raw.empty()) {
        std::vector<uint8_t> back;
        REQUIRE(ParseHexBytes(printed, raw.size(), back, error) && back == raw);
    }
}

void CheckNumbers(const std::string& input) {
    uint16_t id = 0x5A5A;
    const std::optional<uint16_t> expectedId = ExpectedId(input);
    REQUIRE(text_grammar::ParseId16(input, id) == expectedId.has_value());
    REQUIRE(id == expectedId.value_or(0x5A5A));

    for (const auto& [min, max] : {std::pair<uint32_t, uint32_t>{0, text_grammar::kMaxMilliseconds},
                                   {1, text_grammar::kMaxMilliseconds},
                                   {0, UINT32_MAX}}) {
        uint32_t value = 777;
        const std::optional<uint32_t> expected = ExpectedDecimal(input, min, max);
        REQUIRE(text_grammar::ParseDecimal(input, min, max, value) == expected.has_value());
        REQUIRE(value == expected.value_or(777));
    }
}

bool SameReader(const text_grammar::ReaderDescription& a, const text_grammar::ReaderDescription& b) {
    return a.serialNumber == b.serialNumber && a.product == b.product && a.vendorId == b.vendorId &&
           a.productId == b.productId && a.behaviour == b.behaviour && a.bytes == b.bytes &&
           (a.behaviour != text_grammar::Behaviour::Card || a.intervalMs == b.intervalMs);
}

void CheckDescription(const std::string& input) {
    text_grammar::ReaderDescription description;
    description.serialNumber = "untouched";
    std::string error;
    if (!text_grammar::ParseReaderDescription(input, description, error)) {
        REQUIRE(description.serialNumber == "untouched");
        REQUIRE(IsPrintableLine(error));
        return;
    }
    // What a description holds is within its limits, and reads back as itself.
    REQUIRE(!description.serialNumber.empty() && description.serialNumber.size() <= text_grammar::kMaxSerialLength);
    REQUIRE(description.product.size() <= text_grammar::kMaxProductLength);
    REQUIRE(description.bytes.size() <= tlx8::REPORT_SIZE);
    REQUIRE(description.intervalMs >= 1 && description.intervalMs <= text_grammar::kMaxMilliseconds);
    text_grammar::ReaderDescription again;
    const std::string written = text_grammar::DescribeReader(description);
    REQUIRE(text_grammar::ParseReaderDescription(written, again, error));
    REQUIRE(SameReader(again, description));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    CheckHexBytes(input, data, size);
    CheckNumbers(input);
    CheckDescription(input);

    // Printable text keeps every printable byte and replaces every other one.
    const std::string shown = text_grammar::PrintableText(input, '?');
    REQUIRE(shown.size() == input.size());
    for (size_t i = 0; i < input.size(); ++i) {
        const bool printable = input[i] >= 0x20 && input[i] <= 0x7E;
        REQUIRE(shown[i] == (printable ? input[i] : '?'));
    }
    return 0;
}

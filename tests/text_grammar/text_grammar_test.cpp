// The text grammar (docs/reader-description.md): each kind of text as a
// table of cases, both sides of every boundary, and the texts on which the
// simulated readers and tlx8-virtual once disagreed.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "text_grammar/hex_bytes.h"
#include "text_grammar/numbers.h"
#include "text_grammar/printable_text.h"
#include "text_grammar/reader_description.h"

namespace {

using text_grammar::Behaviour;
using text_grammar::FieldSet;
using text_grammar::ReaderDescription;

// Shows control characters and zero bytes of a case's text in a failure.
std::string Shown(const std::string& text) {
    std::string shown;
    for (const char c : text) {
        // Plain char may be signed: byte 0xE9 would then be negative, and its shifted value would
        // index outside kDigits.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte <= 0x7E) {
            shown += c;
        } else {
            static const char kDigits[] = "0123456789abcdef";
            // The high half of the byte comes first, then the low half: a newline, 0x0A, is shown
            // as \x0a.
            shown += std::string("\\x") + kDigits[byte >> 4] + kDigits[byte & 0x0F];
        }
    }
    // The quotes make an empty text and leading or trailing spaces visible in the failure message.
    return "'" + shown + "'";
}

// Joins the two parts around one zero byte. A literal with a zero inside would be cut there on its
// way to std::string, while Nul("5", "0") really holds three bytes: '5', zero, '0'.
std::string Nul(const std::string& before, const std::string& after) { return before + std::string(1, '\0') + after; }

struct IdCase {
    std::string text;
    std::optional<uint16_t> id;  // none: refused
};

// Digits are hex with or without the prefix, so "10" is 16, and the b of "0b1" and the e of "1e3"
// are digits too. "65535" would fit 16 bits as a decimal number, but is refused for its five
// digits.
TEST(Id16, HexDigitsOneToFourAfterAnOptionalPrefix) {
    const IdCase cases[] = {
        {"0", 0x0000},
        {"8", 0x0008},
        {"0008", 0x0008},
        {"0x8", 0x0008},
        {"0X0008", 0x0008},
        {"23e7", 0x23E7},
        {"23E7", 0x23E7},
        {"0x23e7", 0x23E7},
        {"FFFF", 0xFFFF},
        {"0xffff", 0xFFFF},
        {"0x0", 0x0000},
        {"10", 0x0010},
        {"0b1", 0x00B1},
        {"1e3", 0x01E3},
        // Past four digits, however small the value: 00008 reads as a typo, not as 8.
        {"00008", {}},
        {"0x00008", {}},
        {"10000", {}},
        {"0x10000", {}},
        {"65535", {}},
        {"", {}},
        {"0x", {}},
        {"0X", {}},
        {"x8", {}},
        {"0x0x8", {}},
        {"+8", {}},
        {"-8", {}},
        {"-0", {}},
        {"0x+8", {}},
        {"0x-8", {}},
        {" 8", {}},
        {"8 ", {}},
        {"0x 8", {}},
        {"\t8", {}},
        {"8\n", {}},
        {"8\r\n", {}},
        {Nul("8", ""), {}},
        {Nul("", "8"), {}},
        {Nul("0x", "8"), {}},
        {"8g", {}},
        {"0o7", {}},
        {"eight", {}},
    };
    for (const IdCase& c : cases) {
        // A start value that no accepted case expects, so both a missing write on success and a
        // stray write on refusal show up.
        uint16_t id = 0x5A5A;
        const bool parsed = text_grammar::ParseId16(c.text, id);
        EXPECT_EQ(parsed, c.id.has_value()) << Shown(c.text);
        // For a refused text value_or falls back to the start value, which turns this line into
        // the check that ParseId16 left its output alone.
        EXPECT_EQ(id, c.id.value_or(0x5A5A)) << Shown(c.text) << (c.id ? "" : ": a refusal left the id changed");
    }
}

// Both bounds belong to the range: "1" passes with min 1, and "86400000" passes with max 86400000.
struct DecimalCase {
    std::string text;
    uint32_t min;
    uint32_t max;
    std::optional<uint32_t> value;  // none: refused
};

TEST(Decimal, DigitsWithoutALeadingZeroWithinTheRange) {
    // The case "86400000" expects exactly this constant, and 86400001 is refused, so the cases pin
    // the limit at 86400000 and fail if it is changed.
    constexpr uint32_t kDay = text_grammar::kMaxMilliseconds;
    const DecimalCase cases[] = {
        {"0", 0, kDay, 0u},
        {"1", 0, kDay, 1u},
        {"1", 1, kDay, 1u},
        {"0", 1, kDay, {}},
        {"86400000", 1, kDay, kDay},
        {"86400001", 1, kDay, {}},
        {"99999999", 1, kDay, {}},
        {"2147483647", 0, 2147483647u, 2147483647u},
        {"2147483648", 0, 2147483647u, {}},
        {"4294967295", 0, 4294967295u, 4294967295u},
        {"4294967296", 0, 4294967295u, {}},  // past 32 bits: no wrap to 0
        {"99999999999999999999999", 0, 4294967295u, {}},
        // Leading zeros: one way to write each number (and none that reads as octal).
        {"00", 0, kDay, {}},
        {"010", 0, kDay, {}},
        {"086400000", 1, kDay, {}},
        {"", 0, kDay, {}},
        {"+5", 0, kDay, {}},
        {"-5", 0, kDay, {}},
        {"-0", 0, kDay, {}},
        {" 5", 0, kDay, {}},
        {"5 ", 0, kDay, {}},
        {"\t5", 0, kDay, {}},
        {"5\n", 0, kDay, {}},
        {"5\r\n", 0, kDay, {}},
        {Nul("5", ""), 0, kDay, {}},
        {Nul("5", "0"), 0, kDay, {}},
        {"0x10", 0, kDay, {}},
        {"1e3", 0, kDay, {}},
        {"5ms", 0, kDay, {}},
        {"5.0", 0, kDay, {}},
        {"1,000", 0, kDay, {}},
        {"soon", 0, kDay, {}},
    };
    for (const DecimalCase& c : cases) {
        // 777 is no accepted case's value, so it shows whether a refusal, such as one for a number
        // past the maximum, wrote to the output first.
        uint32_t value = 777;
        const bool parsed = text_grammar::ParseDecimal(c.text, c.min, c.max, value);
        EXPECT_EQ(parsed, c.value.has_value()) << Shown(c.text) << " in " << c.min << " to " << c.max;
        EXPECT_EQ(value, c.value.value_or(777)) << Shown(c.text);
    }
}

struct HexCase {
    std::string text;
    std::optional<std::vector<uint8_t>> bytes;  // none: refused
    // Looked at for refused cases alone. A refused case that left it empty would match whatever
    // the error said, so each of them should name a part.
    const char* saying = "";                    // part of the error, when refused
};

TEST(HexBytes, PairsOfDigitsWithSpacesBetweenThem) {
    // Two digits make a byte, so 128 digits sit exactly on the limit of 64 passed below, and the
    // further "aa" makes 65. The limit counts bytes, not characters: spaces between pairs do not
    // use it up.
    const std::string longest(128, 'a');  // 64 bytes
    const HexCase cases[] = {
        {"02", std::vector<uint8_t>{0x02}},
        {"024142", std::vector<uint8_t>{0x02, 0x41, 0x42}},
        {"02 41 42", std::vector<uint8_t>{0x02, 0x41, 0x42}},
        {"0241 42", std::vector<uint8_t>{0x02, 0x41, 0x42}},
        {"  02   41  ", std::vector<uint8_t>{0x02, 0x41}},
        {"aB Cd ff 00", std::vector<uint8_t>{0xAB, 0xCD, 0xFF, 0x00}},
        {longest, std::vector<uint8_t>(64, 0xAA)},
        {longest + "aa", {}, "65 bytes given, at most 64"},
        {"", {}, "no bytes"},
        {"   ", {}, "no bytes"},
        // Odd digit counts, also where a space splits a pair.
        {"2", {}, "'2' has an odd number"},
        {"024", {}, "'024' has an odd number"},
        {"0 24", {}, "'0' has an odd number"},
        {"02 4 1", {}, "'4' has an odd number"},
        // No prefix: 0x02 would be one byte to some readers and two to others.
        {"0x02", {}, "without 0x"},
        {"0X02", {}, "without 0x"},
        {"0x", {}, "without 0x"},
        {"02 0x41", {}, "'0x41' is not hex: bytes are pairs of hex digits, without 0x"},
        {"0G", {}, "'0G' is not hex"},
        {"+02", {}, "not hex"},
        {"-02", {}, "not hex"},
        {"02\t41", {}, "'02?41' is not hex"},
        {"02\n", {}, "'02?' is not hex"},
        {"02\r\n", {}, "not hex"},
        {Nul("02", "41"), {}, "'02?41' is not hex"},
        {Nul("", ""), {}, "not hex"},
        {"02,41", {}, "not hex"},
    };
    for (const HexCase& c : cases) {
        // The byte already present serves both outcomes: on success it must be gone, so the parser
        // replaces the contents and does not append, and on refusal it must still be there.
        std::vector<uint8_t> bytes = {0xEE};
        std::string error;
        const bool parsed = text_grammar::ParseHexBytes(c.text, 64, bytes, error);
        // An ASSERT, because the next step dereferences c.bytes, which is empty when the case
        // expects a refusal. It ends the whole test, so later cases are not tried.
        ASSERT_EQ(parsed, c.bytes.has_value()) << Shown(c.text) << ": " << error;
        if (parsed) {
            EXPECT_EQ(bytes, *c.bytes) << Shown(c.text);
            continue;
        }
        EXPECT_EQ(bytes, std::vector<uint8_t>{0xEE}) << Shown(c.text) << ": a refusal changed the bytes";
        EXPECT_NE(error.find(c.saying), std::string::npos) << Shown(c.text) << ": " << error;
        // The error quotes the refused text, which may hold tabs, line ends or zero bytes. The
        // cases expect '?' in their place, so running the finished message through PrintableText
        // again must change nothing.
        EXPECT_EQ(text_grammar::PrintableText(error, '?'), error) << Shown(c.text) << ": not one printable line";
    }
}

// The same parser is given 2 here and 64 above. Two bytes fill the limit and pass, the third goes
// over it, and the whole message is compared, with both numbers.
TEST(HexBytes, TheLimitIsTheCallers) {
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(text_grammar::ParseHexBytes("01 02", 2, bytes, error)) << error;
    EXPECT_FALSE(text_grammar::ParseHexBytes("01 02 03", 2, bytes, error));
    EXPECT_EQ(error, "3 bytes given, at most 2");
}

TEST(HexBytes, PrintedBytesReadBackAsThemselves) {
    std::vector<uint8_t> every;
    // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would never
    // end.
    for (int byte = 0; byte < 256; ++byte) every.push_back(static_cast<uint8_t>(byte));
    EXPECT_EQ(text_grammar::HexText({0x02, 0x4F, 0xFF}), "02 4F FF");
    EXPECT_EQ(text_grammar::HexText({}), "");
    std::vector<uint8_t> back;
    std::string error;
    // The limit is every.size(), 256, so the text just fits. With each byte value present once, a
    // digit printed or read wrongly makes the two vectors differ.
    ASSERT_TRUE(text_grammar::ParseHexBytes(text_grammar::HexText(every), every.size(), back, error)) << error;
    EXPECT_EQ(back, every);
}

// The fields of one reader, read by tlx8-virtual (every field) and by the
// simulated readers (card= and every= only).
struct FieldsCase {
    std::vector<std::string> fields;
    bool accepted;
    // The defaults from here on are what a reader without any fields must come out as, so a case
    // spells out only what its fields change. Refused cases never get as far as comparing them.
    Behaviour behaviour = Behaviour::Loopback;
    std::vector<uint8_t> bytes = {};
    uint32_t intervalMs = text_grammar::kDefaultCardIntervalMs;
};

// Each case runs with both field sets and must end the same way. The order of fields is free, as
// in "every=500" before "card=0243", but "every=5" without a card is refused, and so is a field
// given twice.
TEST(ReaderFields, TheCardsFieldsReadTheSameForEveryReader) {
    const FieldsCase cases[] = {
        {{}, true},
        {{"card=02 43 03 0A"}, true, Behaviour::Card, {0x02, 0x43, 0x03, 0x0A}},
        {{"every=500", "card=0243"}, true, Behaviour::Card, {0x02, 0x43}, 500},
        {{"card=00", "every=1"}, true, Behaviour::Card, {0x00}, 1},
        {{"card=00", "every=86400000"}, true, Behaviour::Card, {0x00}, 86400000},
        // The texts on which the simulated readers and tlx8-virtual disagreed.
        {{"card=0x02"}, false},
        {{"card=2"}, false},
        {{"card=0 24"}, false},
        {{"card=00", "every=086400000"}, false},
        // Around them.
        {{"card=02"}, true, Behaviour::Card, {0x02}},
        {{"card=02 24"}, true, Behaviour::Card, {0x02, 0x24}},
        {{"card=00", "every=0"}, false},
        {{"card=00", "every=86400001"}, false},
        {{"card=00", "every="}, false},
        {{"card=00", "every=+5"}, false},
        {{"card=00", "every= 5"}, false},
        {{"card=00", "every=5\n"}, false},
        {{"card=00", "every=5ms"}, false},
        {{"card="}, false},
        {{"card"}, false},
        {{"card=" + std::string(130, '0')}, false},
        {{"every=5"}, false},
        {{"card=02", "card=03"}, false},
        {{"card=02", "every=5", "every=6"}, false},
        {{"card=02", ""}, false},
        {{"=02"}, false},
        {{"0243"}, false},
    };
    for (const FieldsCase& c : cases) {
        for (const FieldSet set : {FieldSet::Every, FieldSet::CardOnly}) {
            std::string shown = set == FieldSet::Every ? "every field:" : "card only:";
            for (const std::string& field : c.fields) shown += " [" + field + "]";
            // Made anew for each run, so that values from an earlier parse cannot pass for the
            // result of this one.
            ReaderDescription description;
            std::string error;
            const bool parsed = text_grammar::ParseReaderFields(c.fields, set, description, error);
            ASSERT_EQ(parsed, c.accepted) << Shown(shown) << ": " << error;
            if (!parsed) {
                EXPECT_FALSE(error.empty()) << Shown(shown);
                // Fields such as "every=5\n" carry a line end, which must not reach the error
                // message unchanged.
                EXPECT_EQ(text_grammar::PrintableText(error, '?'), error) << Shown(shown);
                continue;
            }
            EXPECT_EQ(description.behaviour, c.behaviour) << Shown(shown);
            EXPECT_EQ(description.bytes, c.bytes) << Shown(shown);
            EXPECT_EQ(description.intervalMs, c.intervalMs) << Shown(shown);
        }
    }
}

// Each field is valid by itself under FieldSet::Every, which shows that the refusal under CardOnly
// comes from the field's name and not from a bad value.
TEST(ReaderFields, TheOtherFieldsAreTlx8VirtualsOnly) {
    for (const std::string field : {"pid=0009", "vid=1234", "product=P", "silent", "loopback", "reply=01"}) {
        ReaderDescription description;
        std::string error;
        EXPECT_TRUE(text_grammar::ParseReaderFields({field}, FieldSet::Every, description, error)) << field << error;
        EXPECT_FALSE(text_grammar::ParseReaderFields({field}, FieldSet::CardOnly, description, error)) << field;
        // The refusal has to list the fields that the smaller set does accept.
        EXPECT_NE(error.find("known: card=, every="), std::string::npos) << error;
    }
}

struct DescriptionIdCase {
    std::string field;
    std::optional<uint16_t> productId;
};

// Runs a few of the ParseId16 cases through a whole description, to show that pid= follows the
// same rules: "pid=0" is a valid id of zero, while "pid=00008" has too many digits.
TEST(ReaderDescription, IdsAreTheGrammarsIds) {
    const DescriptionIdCase cases[] = {
        {"pid=0008", 0x0008}, {"pid=0x0009", 0x0009}, {"pid=ffff", 0xFFFF}, {"pid=0", 0x0000},
        {"pid=00008", {}},    {"pid=10000", {}},      {"pid=", {}},         {"pid= 8", {}},
    };
    for (const DescriptionIdCase& c : cases) {
        ReaderDescription description;
        std::string error;
        // The text before the comma is the part that a whole description has ahead of its fields.
        // It stays the same, so the field alone decides the outcome.
        const bool parsed = text_grammar::ParseReaderDescription("S," + c.field, description, error);
        // Must stop the test on a mismatch, as productId is dereferenced below once the parse has
        // succeeded.
        ASSERT_EQ(parsed, c.productId.has_value()) << c.field << ": " << error;
        if (parsed) {
            EXPECT_EQ(description.productId, *c.productId) << c.field;
        } else {
            // Too many digits, no digits and a leading space must all give this same wording.
            EXPECT_NE(error.find("is not a 16-bit id in hex"), std::string::npos) << error;
        }
    }
}

}  // namespace

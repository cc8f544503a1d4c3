// A reader's description: "SERIAL[,FIELD]...", as tlx8-virtual's command
// line and its `add` command take it, and the fields of a card that follow
// a simulated reader's product id. The grammar is docs/reader-description.md.
#ifndef KORVO_TEXT_GRAMMAR_READER_DESCRIPTION_H
#define KORVO_TEXT_GRAMMAR_READER_DESCRIPTION_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "constants.h"

namespace text_grammar {

enum class Behaviour {
    Loopback,  // each output report comes back as the next input report
    Silent,    // never sends anything
    Reply,     // answers each output report with fixed bytes
    Card,      // sends fixed bytes unasked at an interval, as when a card is tapped
};

// The product id of a reader whose description names none; the vendor's
// is the reader family's, DEVICE_FAMILY_ID.
constexpr uint16_t kDefaultProductId = 0x0008;
// The interval of a card whose description gives none.
constexpr uint32_t kDefaultCardIntervalMs = 1000;
// The hex digits of a numbered card frame's number.
constexpr size_t kFrameNumberDigits = 8;
// Limits that uhid puts on the texts, terminator excluded.
constexpr size_t kMaxSerialLength = 63;
constexpr size_t kMaxProductLength = 127;

struct ReaderDescription {
    std::string serialNumber;                                     // uhid's uniq
    std::string product = "Korvo TLX-8 MIFARE Reader (virtual)";  // uhid's name
    uint16_t vendorId = tlx8::DEVICE_FAMILY_ID;
    uint16_t productId = kDefaultProductId;
    Behaviour behaviour = Behaviour::Loopback;
    std::vector<uint8_t> bytes;                    // the reply or the card's frame
    uint32_t intervalMs = kDefaultCardIntervalMs;  // between two card frames, 1 to kMaxMilliseconds
    bool numbered = false;                         // each card frame carries its number
};

// Which fields a description may hold: every one (tlx8-virtual), or the
// card's only, card= and every= (a simulated reader, whose other fields are
// its own).
enum class FieldSet { Every, CardOnly };

// Applies `fields` (each KEY=VALUE or FLAG) to `description`. False, with a
// one-line `error`, when one is not a field of `allowed`, is given twice or
// is bad; `description` may then be partly changed.
bool ParseReaderFields(const std::vector<std::string>& fields, FieldSet allowed, ReaderDescription& description,
                       std::string& error);

// Parses one reader's description, every field allowed. False, with a
// one-line `error` and `description` untouched, when it is not one.
bool ParseReaderDescription(std::string_view text, ReaderDescription& description, std::string& error);

// The description back in the same form, every field given, without
// spaces, so that it stays one word.
std::string DescribeReader(const ReaderDescription& description);

}  // namespace text_grammar

#endif

/*
 * Turns a reader's description into a ReaderDescription and back. ParseReaderDescription cuts the
 * text at commas, checks the serial number and hands the remaining fields to ParseReaderFields,
 * which callers can also use directly with a smaller set of fields. There each field passes
 * through Split, Allowed, the check for duplicates and ApplyField. Rules that tie fields together
 * wait until the last field is applied, so the fields may come in any order.
 */
#include "text_grammar/reader_description.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "text_grammar/hex_bytes.h"
#include "text_grammar/numbers.h"
#include "text_grammar/printable_text.h"

namespace text_grammar {
namespace {

// Where char is signed, bytes from 0x80 up are negative and fail the first test; where it is
// unsigned, they fail the second.
bool IsPrintable(char c) { return c >= 0x20 && c <= 0x7E; }

// What one field's key and value are, and whether it had a value at all.
struct Field {
    std::string key;
    bool hasValue;
    std::string value;
};

// Cuts at the first '=', so "product=a=b" has the value "a=b". "silent=" has a value, though an
// empty one, and is refused later as a flag with a value.
Field Split(const std::string& field) {
    const size_t equals = field.find('=');
    if (equals == std::string::npos) return {field, false, ""};
    return {field.substr(0, equals), true, field.substr(equals + 1)};
}

// Applies one field to `description`; a one-line error, or an empty text.
std::string ApplyField(const Field& field, ReaderDescription& description, bool& behaviourGiven) {
    const std::string& key = field.key;
    const std::string& value = field.value;
    // The four behaviours exclude each other, and `behaviourGiven` carries that from one call to
    // the next. "silent,card=02" fails at its second field.
    if (key == "loopback" || key == "silent" || key == "reply" || key == "card") {
        if (behaviourGiven) return "'" + key + "': give one of loopback, silent, reply= and card=";
        behaviourGiven = true;
    }
    // Allowed has already refused unknown keys, so a key that is not a flag here is one that takes
    // a value.
    const bool flag = key == "loopback" || key == "silent" || key == "numbered";
    if (flag && field.hasValue) return "'" + key + "' takes no value";
    if (!flag && !field.hasValue) return "'" + key + "' needs a value: " + key + "=...";

    if (key == "loopback") description.behaviour = Behaviour::Loopback;
    if (key == "silent") description.behaviour = Behaviour::Silent;
    if (key == "numbered") description.numbered = true;
    if (key == "reply" || key == "card") {
        std::string error;
        // ParseHexBytes refuses an empty value, so a reply or a card has at least one byte. The
        // behaviour changes after the bytes have been read.
        if (!ParseHexBytes(value, tlx8::REPORT_SIZE, description.bytes, error)) return key + "=: " + error;
        description.behaviour = key == "reply" ? Behaviour::Reply : Behaviour::Card;
    }
    if (key == "product") {
        if (value.size() > kMaxProductLength) {
            return "product=: at most " + std::to_string(kMaxProductLength) + " characters";
        }
        if (!std::all_of(value.begin(), value.end(), IsPrintable)) return "product=: printable ASCII characters only";
        description.product = value;
    }
    if (key == "pid" || key == "vid") {
        // The conditional picks the member that ParseId16 writes to, so both ids share one check
        // and one message.
        if (!ParseId16(value, key == "pid" ? description.productId : description.vendorId)) {
            return key + "=: '" + PrintableText(value, '?') + "' is not " + Id16Expected();
        }
    }
    // 0 is refused, and so is 86400001, one past the milliseconds of a day.
    if (key == "every" && !ParseDecimal(value, 1, kMaxMilliseconds, description.intervalMs)) {
        return "every=: '" + PrintableText(value, '?') + "' is not a number of milliseconds, " +
               DecimalExpected(1, kMaxMilliseconds);
    }
    return "";
}

// The keys here, those that ApplyField handles and the list in ParseReaderFields' message must
// agree. A key added here alone would be accepted with a value and then have no effect.
bool Allowed(const std::string& key, FieldSet allowed) {
    if (key == "card" || key == "every") return true;
    return allowed == FieldSet::Every && (key == "product" || key == "pid" || key == "vid" || key == "loopback" ||
                                          key == "silent" || key == "reply" || key == "numbered");
}

std::string Hex16(uint16_t id) {
    // Four digits and the terminator: 8 becomes "0008", and the largest id, "ffff", still fits.
    char text[5];
    std::snprintf(text, sizeof text, "%04x", id);
    return text;
}

}  // namespace

bool ParseReaderFields(const std::vector<std::string>& fields, FieldSet allowed, ReaderDescription& description,
                       std::string& error) {
    bool behaviourGiven = false;
    bool intervalGiven = false;
    std::set<std::string> seen;
    for (const std::string& text : fields) {
        const Field field = Split(text);
        if (field.key.empty()) {
            error = "an empty field";
            return false;
        }
        if (!Allowed(field.key, allowed)) {
            // An unknown key can hold any byte, so it goes through PrintableText. The later
            // messages quote the key as it is, since it is then one of the known names.
            error = "unknown '" + PrintableText(field.key, '?') + "' (known: " +
                    (allowed == FieldSet::Every ? "product=, pid=, vid=, loopback, silent, reply=, " : "") +
                    "card=, every=" + (allowed == FieldSet::Every ? ", numbered)" : ")");
            return false;
        }
        // Comes before ApplyField, so a second card= is reported as given twice and not as a clash
        // of behaviours.
        if (!seen.insert(field.key).second) {
            error = "'" + field.key + "' given twice";
            return false;
        }
        intervalGiven = intervalGiven || field.key == "every";
        error = ApplyField(field, description, behaviourGiven);
        if (!error.empty()) return false;
    }
    // Looks at the resulting behaviour after the loop, so "every=500,card=02" is as good as the
    // other order.
    if (intervalGiven && description.behaviour != Behaviour::Card) {
        error = "every= goes with card= only";
        return false;
    }
    // The number takes room in the report.
    constexpr size_t kMaxNumberedBytes = tlx8::REPORT_SIZE - kFrameNumberDigits;
    // Also waits for the end, since numbered may come before card=. The frame must leave
    // kFrameNumberDigits, 8 bytes, of the report free.
    if (description.numbered &&
        (description.behaviour != Behaviour::Card || description.bytes.size() > kMaxNumberedBytes)) {
        error = "numbered goes with card= of at most " + std::to_string(kMaxNumberedBytes) + " bytes only";
        return false;
    }
    return true;
}

bool ParseReaderDescription(std::string_view text, ReaderDescription& description, std::string& error) {
    const std::string shown = "reader '" + PrintableText(text, '?') + "': ";
    // Every field, an empty last one too, so that a stray ',' is refused.
    std::vector<std::string> fields(1);
    for (const char c : text) {
        if (c == ',')
            fields.emplace_back();
        else
            fields.back() += c;
    }

    // Filled in place of the caller's description, because ParseReaderFields can fail with some
    // fields already applied.
    ReaderDescription parsed;
    parsed.serialNumber = fields[0];
    if (parsed.serialNumber.empty()) {
        error = shown + "give a serial number first";
        return false;
    }
    if (parsed.serialNumber.size() > kMaxSerialLength) {
        error = shown + "the serial number takes at most " + std::to_string(kMaxSerialLength) + " characters";
        return false;
    }
    for (const char c : parsed.serialNumber) {
        if (!IsPrintable(c) || c == ' ') {
            error = shown + "the serial number takes printable ASCII characters other than space only";
            return false;
        }
    }
    std::string fieldError;
    if (!ParseReaderFields(std::vector<std::string>(fields.begin() + 1, fields.end()), FieldSet::Every, parsed,
                           fieldError)) {
        error = shown + fieldError;
        return false;
    }
    description = std::move(parsed);
    return true;
}

std::string DescribeReader(const ReaderDescription& description) {
    std::string text = description.serialNumber + ",product=" + description.product +
                       ",pid=" + Hex16(description.productId) + ",vid=" + Hex16(description.vendorId);
    // Without spaces, so that the text stays one field and one word.
    const auto bytes = [&]() {
        std::string hex = HexText(description.bytes);
        hex.erase(std::remove(hex.begin(), hex.end(), ' '), hex.end());
        return hex;
    };
    // The interval and the number are written for a card alone, since ParseReaderFields refuses
    // every= and numbered with the other behaviours.
    switch (description.behaviour) {
        case Behaviour::Loopback: return text + ",loopback";
        case Behaviour::Silent: return text + ",silent";
        case Behaviour::Reply: return text + ",reply=" + bytes();
        case Behaviour::Card:
            return text + ",card=" + bytes() + ",every=" + std::to_string(description.intervalMs) +
                   (description.numbered ? ",numbered" : "");
    }
    // Reached just for a value outside the four enumerators.
    return text;
}

}  // namespace text_grammar

/*
 * Turns a one-line text such as "A1,product=Desk,silent" into a ReaderDescription and back.
 * ParseReaderDescription splits the text at commas, takes the first field as the serial number and
 * hands each later one to ApplyField, which fills a local description. Rules that span several
 * fields are checked after the last one, because fields may come in any order. The caller's
 * description changes only on success; a failure leaves a one-line error that starts with the text
 * it is about.
 */
#include "reader_description.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>

#include "common/bytes_text.h"

namespace tlx8_virtual {
namespace {

using tlx8_tool::PrintableText;

// Bytes from 0x80 up fail whether char is signed (they are negative) or unsigned (they exceed
// 0x7E). Space passes, so the serial number check refuses it separately.
bool IsPrintable(char c) { return c >= 0x20 && c <= 0x7E; }

// Takes one to four hex digits after an optional 0x: "8" and "0x0008" both give 8, while "00008"
// is too long. `id` is left alone on failure.
bool ParseId(const std::string& text, uint16_t& id) {
    std::string digits = text;
    // The prefix goes only when something follows it. A bare "0x" keeps its 'x' and fails the
    // digit check below.
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) digits.erase(0, 2);
    if (digits.empty() || digits.size() > 4) return false;
    for (const char c : digits) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    }
    id = static_cast<uint16_t>(std::strtoul(digits.c_str(), nullptr, 16));
    return true;
}

constexpr uint32_t kMaxIntervalMs = 24u * 60 * 60 * 1000;

// Digits only, so signs and spaces, which strtoul would accept, are refused. `ms` is written only
// on success.
bool ParseInterval(const std::string& text, uint32_t& ms) {
    // The largest interval, 86400000, has eight digits. Stopping there keeps the value at 99999999
    // or less, which a 32-bit unsigned long holds, so strtoul cannot overflow before the range
    // check.
    if (text.empty() || text.size() > 8) return false;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
    }
    const unsigned long value = std::strtoul(text.c_str(), nullptr, 10);
    if (value == 0 || value > kMaxIntervalMs) return false;
    ms = static_cast<uint32_t>(value);
    return true;
}

// `bytes` may already be filled when the size check fails. That does no harm here, since
// ParseReaderDescription drops its local description on any error.
bool ParseReportBytes(const std::string& key, const std::string& text, std::vector<uint8_t>& bytes,
                      std::string& error) {
    std::string hexError;
    if (!tlx8_tool::ParseHexBytes({text}, bytes, hexError)) {
        error = key + "=: " + hexError;
        return false;
    }
    if (bytes.size() > kReportSize) {
        error = key + "=: " + std::to_string(bytes.size()) + " bytes given, at most " + std::to_string(kReportSize) +
                " fit in one report";
        return false;
    }
    return true;
}

// Applies one KEY=VALUE or FLAG field to `description`.
bool ApplyField(const std::string& field, ReaderDescription& description, bool& behaviourGiven, std::string& error) {
    // Only the first '=' splits, so "product=a=b" has the value "a=b". Without one, find() gives
    // npos and substr() takes the whole field as the key.
    const size_t equals = field.find('=');
    const std::string key = field.substr(0, equals);
    const bool hasValue = equals != std::string::npos;
    const std::string value = hasValue ? field.substr(equals + 1) : std::string();

    // The four behaviours exclude each other. The duplicate check in ParseReaderDescription
    // compares keys and would let "loopback,silent" through, so this flag, shared by all fields of
    // one text, catches the second choice.
    const auto behaviour = [&](Behaviour chosen) {
        if (behaviourGiven) {
            error = "'" + key + "': give one of loopback, silent, reply= and card=";
            return false;
        }
        behaviourGiven = true;
        description.behaviour = chosen;
        return true;
    };
    const auto flag = [&]() {
        if (hasValue) error = "'" + key + "' takes no value";
        return !hasValue;
    };
    const auto valued = [&]() {
        if (!hasValue) error = "'" + key + "' needs a value: " + key + "=...";
        return hasValue;
    };

    // The form is checked before the behaviour is recorded, so "silent=1" is reported as a flag
    // with a value. The && chains stop at the first failure, which leaves one message in `error`.
    if (key == "loopback") return flag() && behaviour(Behaviour::Loopback);
    if (key == "silent") return flag() && behaviour(Behaviour::Silent);
    if (key == "reply" || key == "card") {
        return valued() && behaviour(key == "reply" ? Behaviour::Reply : Behaviour::Card) &&
               ParseReportBytes(key, value, description.bytes, error);
    }
    if (key == "product") {
        if (!valued()) return false;
        if (value.size() > kMaxProductLength) {
            error = "product=: at most " + std::to_string(kMaxProductLength) + " characters";
            return false;
        }
        for (const char c : value) {
            if (!IsPrintable(c)) {
                error = "product=: printable ASCII characters only";
                return false;
            }
        }
        description.product = value;
        return true;
    }
    if (key == "pid" || key == "vid") {
        if (!valued()) return false;
        // The conditional picks the field itself, by reference, so ParseId writes straight into
        // the chosen id.
        if (!ParseId(value, key == "pid" ? description.productId : description.vendorId)) {
            error = key + "=: '" + PrintableText(value, '?') + "' is not a 16-bit id in hex (0008, 0x23e7)";
            return false;
        }
        return true;
    }
    if (key == "numbered") {
        description.numbered = flag();
        return description.numbered;
    }
    if (key == "every") {
        if (!valued()) return false;
        if (!ParseInterval(value, description.intervalMs)) {
            error = "every=: '" + PrintableText(value, '?') + "' is not a number of milliseconds (1 to " +
                    std::to_string(kMaxIntervalMs) + ")";
            return false;
        }
        return true;
    }
    error = "unknown '" + PrintableText(key, '?') +
            "' (known: product=, pid=, vid=, loopback, silent, reply=, card=, every=, numbered)";
    return false;
}

// Four digits and the terminating zero fill the buffer exactly: 8 becomes "0008".
std::string Hex16(uint16_t id) {
    char text[5];
    std::snprintf(text, sizeof text, "%04x", id);
    return text;
}

}  // namespace

bool ParseReaderDescription(const std::string& text, ReaderDescription& description, std::string& error) {
    const std::string shown = "reader '" + PrintableText(text, '?') + "': ";
    std::vector<std::string> fields;
    std::istringstream stream(text);
    for (std::string field; std::getline(stream, field, ',');) fields.push_back(field);
    // getline() yields no last field after a trailing comma, so "A1," would pass as "A1". The
    // added empty field makes the loop below refuse it.
    if (!text.empty() && text.back() == ',') fields.emplace_back();

    ReaderDescription parsed;
    parsed.serialNumber = fields.empty() ? std::string() : fields[0];
    if (parsed.serialNumber.empty()) {
        error = shown + "give a serial number first";
        return false;
    }
    if (parsed.serialNumber.size() > kMaxSerialLength) {
        error = shown + "the serial number takes at most " + std::to_string(kMaxSerialLength) + " characters";
        return false;
    }
    // Space is refused because ReaderSet prints serial numbers as single words in lines separated
    // by spaces.
    for (const char c : parsed.serialNumber) {
        if (!IsPrintable(c) || c == ' ') {
            error = shown + "the serial number takes printable ASCII characters other than space only";
            return false;
        }
    }

    bool behaviourGiven = false;
    // Remembers that every= was written at all, which the number in intervalMs does not tell by
    // itself.
    bool intervalGiven = false;
    std::set<std::string> seen;
    for (size_t i = 1; i < fields.size(); ++i) {
        const std::string key = fields[i].substr(0, fields[i].find('='));
        // Catches both "A1,,silent" and a field that starts with '=', such as "=5".
        if (key.empty()) {
            error = shown + "an empty field";
            return false;
        }
        // insert() reports false for a key seen before, so a repeated product= is an error and
        // does not overwrite the first.
        if (!seen.insert(key).second) {
            error = shown + "'" + PrintableText(key, '?') + "' given twice";
            return false;
        }
        intervalGiven = intervalGiven || key == "every";
        std::string fieldError;
        if (!ApplyField(fields[i], parsed, behaviourGiven, fieldError)) {
            error = shown + fieldError;
            return false;
        }
    }
    // Checked after the loop, so that every= may stand before card=.
    if (intervalGiven && parsed.behaviour != Behaviour::Card) {
        error = shown + "every= goes with card= only";
        return false;
    }
    // The number takes room in the report.
    constexpr size_t kMaxNumberedBytes = kReportSize - kFrameNumberDigits;
    if (parsed.numbered && (parsed.behaviour != Behaviour::Card || parsed.bytes.size() > kMaxNumberedBytes)) {
        error = shown + "numbered goes with card= of at most " + std::to_string(kMaxNumberedBytes) + " bytes only";
        return false;
    }
    // The only write to the caller's description, made once all checks have passed.
    description = std::move(parsed);
    return true;
}

// Writes product and both ids even where they were not given, and the interval for a card whether
// or not every= was. The ids come out as four hex digits without 0x, a form that ParseId takes.
std::string DescribeReader(const ReaderDescription& description) {
    std::string text = description.serialNumber + ",product=" + description.product +
                       ",pid=" + Hex16(description.productId) + ",vid=" + Hex16(description.vendorId);
    // Without spaces, so that the text stays one field and one word.
    const auto bytes = [&]() {
        std::string hex = tlx8_tool::HexText(description.bytes);
        hex.erase(std::remove(hex.begin(), hex.end(), ' '), hex.end());
        return hex;
    };
    switch (description.behaviour) {
        case Behaviour::Loopback: return text + ",loopback";
        case Behaviour::Silent: return text + ",silent";
        case Behaviour::Reply: return text + ",reply=" + bytes();
        case Behaviour::Card: return text + ",card=" + bytes() + ",every=" + std::to_string(description.intervalMs) +
                                         (description.numbered ? ",numbered" : "");
    }
    return text;
}

}  // namespace tlx8_virtual

// The simulated readers' description (KORVO_HID_SIM_READERS) against the
// grammar of docs/reader-description.md: readers separated by ';', each
// "SERIAL[,PRODUCT[,PID[,card=HEX[,every=MS]]]]", the product id a 16-bit id;
// the card's own fields are held to ParseSimCard, whose parser the
// fuzz_text_grammar target holds to the grammar.
//
// Input: the description.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "hid/common/device_selection.h"
#include "hid/sim/sim_readers.h"

namespace {

const std::string kDefaultProduct = "Korvo TLX-8 MIFARE Reader (simulated)";

struct ExpectedReader {
    std::string serial;
    std::string product;
    uint16_t productId;
    std::optional<korvo_hid::SimCard> card;
};

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> pieces(1);
    for (const char c : text) {
        if (c == separator)
            pieces.emplace_back();
        else
            pieces.back() += c;
    }
    return pieces;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A product id: 1 to 4 hex digits after an optional 0x; nothing else.
bool ParsePid(std::string text, uint16_t& pid) {
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text.erase(0, 2);
    if (text.empty() || text.size() > 4) return false;
    uint32_t value = 0;
    for (const char c : text) {
        if (HexValue(c) < 0) return false;
        value = value * 16 + static_cast<uint32_t>(HexValue(c));
        if (value > 0xFFFF) return false;
    }
    pid = static_cast<uint16_t>(value);
    return true;
}

std::vector<ExpectedReader> ExpectedReaders(const std::string& description) {
    std::vector<std::string> entries = Split(description, ';');
    if (entries.back().empty()) entries.pop_back();  // nothing after the last ';' is no entry
    std::vector<ExpectedReader> readers;
    for (const std::string& entry : entries) {
        // SERIAL, PRODUCT, PID, then every further field is the card's.
        const std::vector<std::string> fields = Split(entry, ',');
        ExpectedReader reader{fields[0], fields.size() > 1 ? fields[1] : "", 0x0008, std::nullopt};
        const std::string pid = fields.size() > 2 ? fields[2] : "";
        const std::vector<std::string> cardFields(fields.begin() + std::min<size_t>(fields.size(), 3), fields.end());
        if (reader.serial.empty()) continue;                              // no serial number: no reader
        if (!pid.empty() && !ParsePid(pid, reader.productId)) continue;   // a bad product id: no reader
        if (!korvo_hid::ParseSimCard(cardFields, reader.card)) continue;  // a bad card: no reader
        if (reader.product.empty()) reader.product = kDefaultProduct;
        readers.push_back(reader);
    }
    return readers;
}

// ASCII characters are kept as they are; every other byte becomes a character
// that the HID layer's text copy shows as '?'.
bool SameText(const std::wstring& held, const std::string& text) {
    if (held.size() != text.size()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const bool ascii = byte > 0 && byte < 0x80;
        if (ascii ? held[i] != static_cast<wchar_t>(byte) : (held[i] > 0 && held[i] < 0x80)) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string description(reinterpret_cast<const char*>(data), size);
    const std::vector<korvo_hid::DeviceInfo> readers = korvo_hid::ParseSimReaders(description);
    const std::vector<korvo_hid::SimReader> withCards = korvo_hid::ParseSimReaderList(description);
    const std::vector<ExpectedReader> expected = ExpectedReaders(description);

    REQUIRE(readers.size() == expected.size());
    std::set<std::string> paths;
    for (size_t i = 0; i < readers.size(); ++i) {
        REQUIRE(readers[i].vendorId == tlx8::DEVICE_FAMILY_ID);
        REQUIRE(readers[i].productId == expected[i].productId);
        REQUIRE(SameText(readers[i].serialNumber, expected[i].serial));
        REQUIRE(SameText(readers[i].product, expected[i].product));
        REQUIRE(paths.insert(readers[i].path).second);
        REQUIRE(withCards[i].card.has_value() == expected[i].card.has_value());
        if (expected[i].card) {
            REQUIRE(withCards[i].card->frame == expected[i].card->frame);
            REQUIRE(withCards[i].card->intervalMs == expected[i].card->intervalMs);
        }
    }
    // Device indexes follow the order of the description.
    const korvo_hid::DeviceSelection sorted(korvo_hid::SortedByPath(readers, tlx8::DEVICE_FAMILY_ID));
    REQUIRE(sorted.Count(0) == readers.size());
    for (size_t i = 0; i < readers.size(); ++i) {
        const korvo_hid::DeviceInfo* selected = sorted.At(0, static_cast<int64_t>(i));
        REQUIRE(selected != nullptr && selected->path == readers[i].path);
    }
    return 0;
}

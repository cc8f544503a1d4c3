#include "sim_readers.h"

#include <iterator>
#include <sstream>
#include <string>

#include "platform/hid_layer_setting.h"
#include "text_grammar/numbers.h"

namespace korvo_hid {
namespace {

const char kDefaultProduct[] = "Korvo TLX-8 MIFARE Reader (simulated)";

std::wstring Widen(const std::string& text) { return std::wstring(text.begin(), text.end()); }

DeviceInfo Reader(const std::string& serial, const std::string& product, uint16_t productId) {
    DeviceInfo reader;
    reader.vendorId = tlx8::DEVICE_FAMILY_ID;
    reader.productId = productId;
    reader.serialNumber = Widen(serial);
    reader.product = Widen(product);
    return reader;
}

// Numbers the readers' paths in the order of the list, all with as many
// digits as the last one, so that ordering by path keeps that order for any
// number of readers.
void NumberPaths(std::vector<SimReader>& readers) {
    const size_t digits = std::to_string(readers.empty() ? 0 : readers.size() - 1).size();
    for (size_t i = 0; i < readers.size(); ++i) {
        const std::string number = std::to_string(i);
        readers[i].device.path = "sim:" + std::string(digits - number.size(), '0') + number;
    }
}

}  // namespace

std::vector<SimReader> ParseSimReaderList(const std::string& description) {
    std::vector<SimReader> readers;
    std::istringstream entries(description);
    std::string entry;
    while (std::getline(entries, entry, ';')) {
        std::istringstream fields(entry);
        std::string serial, product, productIdText;
        std::getline(fields, serial, ',');
        std::getline(fields, product, ',');
        // The rest of the entry, line ends and all (a getline would stop at
        // the first '\n'): the PID, then the card's fields after the next ','.
        const std::string rest(std::istreambuf_iterator<char>(fields), std::istreambuf_iterator<char>{});
        const size_t comma = rest.find(',');
        productIdText = rest.substr(0, comma);
        // Every field after it, an empty last one too, so that a stray ',' is refused.
        std::vector<std::string> cardFields;
        for (size_t start = comma; start != std::string::npos;) {
            const size_t next = rest.find(',', start + 1);
            cardFields.push_back(rest.substr(start + 1, next == std::string::npos ? next : next - start - 1));
            start = next;
        }
        uint16_t productId = kSimDefaultProductId;
        if (serial.empty()) continue;
        if (!productIdText.empty() && !text_grammar::ParseId16(productIdText, productId)) continue;
        std::optional<SimCard> card;
        if (!ParseSimCard(cardFields, card)) continue;
        const std::string shown = product.empty() ? kDefaultProduct : product;
        readers.push_back({Reader(serial, shown, productId), std::move(card)});
    }
    NumberPaths(readers);
    return readers;
}

std::vector<DeviceInfo> ParseSimReaders(const std::string& description) {
    std::vector<DeviceInfo> devices;
    for (SimReader& reader : ParseSimReaderList(description)) devices.push_back(std::move(reader.device));
    return devices;
}

namespace {

const std::vector<SimReader>& ProcessReaders() {
    static const std::vector<SimReader> readers = [] {
        const char* description = korvo_platform::HidLayerSetting("KORVO_HID_SIM_READERS");
        if (description != nullptr) return ParseSimReaderList(description);
        return ParseSimReaderList(std::string("TLX8-SIM-0001,") + kDefaultProduct + ";TLX8-SIM-0002," +
                                  kDefaultProduct);
    }();
    return readers;
}

}  // namespace

const std::vector<DeviceInfo>& SimReaders() {
    static const std::vector<DeviceInfo> devices = [] {
        std::vector<DeviceInfo> shown;
        for (const SimReader& reader : ProcessReaders()) shown.push_back(reader.device);
        return shown;
    }();
    return devices;
}

std::optional<SimCard> SimCardOf(const std::string& path) {
    for (const SimReader& reader : ProcessReaders()) {
        if (reader.device.path == path) return reader.card;
    }
    return std::nullopt;
}

}  // namespace korvo_hid

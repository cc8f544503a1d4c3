#include "sim_readers.h"

#include <cstdlib>
#include <sstream>

namespace korvo_hid {
namespace {

const char kDefaultProduct[] = "Korvo TLX-8 MIFARE Reader (simulated)";

std::wstring Widen(const std::string& text) { return std::wstring(text.begin(), text.end()); }

bool ParseProductId(const std::string& text, uint16_t& productId) {
    if (text.empty() || text.size() > 6) return false;
    char* end = nullptr;
    const unsigned long value = std::strtoul(text.c_str(), &end, 16);
    if (*end != '\0' || value > 0xFFFF) return false;
    productId = static_cast<uint16_t>(value);
    return true;
}

DeviceInfo Reader(size_t position, const std::string& serial, const std::string& product, uint16_t productId) {
    DeviceInfo reader;
    // Zero-padded so that ordering by path keeps the order of the list.
    std::ostringstream path;
    path << "sim:" << (1000 + position);
    reader.path = path.str();
    reader.vendorId = kSimVendorId;
    reader.productId = productId;
    reader.serialNumber = Widen(serial);
    reader.product = Widen(product);
    return reader;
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
        std::getline(fields, productIdText, ',');
        std::vector<std::string> cardFields;
        for (std::string field; std::getline(fields, field, ',');) cardFields.push_back(field);
        uint16_t productId = kSimDefaultProductId;
        if (serial.empty()) continue;
        if (!productIdText.empty() && !ParseProductId(productIdText, productId)) continue;
        std::optional<SimCard> card;
        if (!ParseSimCard(cardFields, card)) continue;
        const std::string shown = product.empty() ? kDefaultProduct : product;
        readers.push_back({Reader(readers.size(), serial, shown, productId), std::move(card)});
    }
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
        const char* description = std::getenv("KORVO_HID_SIM_READERS");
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

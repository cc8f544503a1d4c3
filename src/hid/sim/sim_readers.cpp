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

std::vector<DeviceInfo> ParseSimReaders(const std::string& description) {
    std::vector<DeviceInfo> readers;
    std::istringstream entries(description);
    std::string entry;
    while (std::getline(entries, entry, ';')) {
        std::istringstream fields(entry);
        std::string serial, product, productIdText;
        std::getline(fields, serial, ',');
        std::getline(fields, product, ',');
        std::getline(fields, productIdText);
        uint16_t productId = kSimDefaultProductId;
        if (serial.empty()) continue;
        if (!productIdText.empty() && !ParseProductId(productIdText, productId)) continue;
        readers.push_back(Reader(readers.size(), serial, product.empty() ? kDefaultProduct : product, productId));
    }
    return readers;
}

const std::vector<DeviceInfo>& SimReaders() {
    static const std::vector<DeviceInfo> readers = [] {
        const char* description = std::getenv("KORVO_HID_SIM_READERS");
        if (description != nullptr) return ParseSimReaders(description);
        return ParseSimReaders(std::string("TLX8-SIM-0001,") + kDefaultProduct + ";TLX8-SIM-0002," + kDefaultProduct);
    }();
    return readers;
}

}  // namespace korvo_hid

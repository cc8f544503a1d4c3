#include "sim_readers.h"

#include <charconv>
#include <cstdlib>
#include <iomanip>
#include <iterator>
#include <sstream>

namespace korvo_hid {
namespace {

const char kDefaultProduct[] = "Korvo TLX-8 MIFARE Reader (simulated)";

std::wstring Widen(const std::string& text) { return std::wstring(text.begin(), text.end()); }

// Hex digits, after an optional 0x, up to FFFF: no sign, no white space, and
// nothing after them (strtoul would take the first two and stop at a zero byte).
bool ParseProductId(const std::string& text, uint16_t& productId) {
    const bool prefixed = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const char* const last = text.data() + text.size();
    uint16_t value = 0;
    const std::from_chars_result parsed = std::from_chars(text.data() + (prefixed ? 2 : 0), last, value, 16);
    if (parsed.ec != std::errc() || parsed.ptr != last) return false;
    productId = value;
    return true;
}

DeviceInfo Reader(size_t position, const std::string& serial, const std::string& product, uint16_t productId) {
    DeviceInfo reader;
    // Zero-padded so that ordering by path keeps the order of the list.
    std::ostringstream path;
    path << "sim:" << std::setw(10) << std::setfill('0') << position;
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
        // The rest of the entry, line ends and all: a getline would stop at the first '\n'.
        productIdText.assign(std::istreambuf_iterator<char>(fields), std::istreambuf_iterator<char>());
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

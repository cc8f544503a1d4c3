#include "json.h"

namespace tlx8_tool {

Json JsonText(const std::string& bytes) {
    std::string utf8;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            utf8 += c;
        } else {
            utf8 += static_cast<char>(0xC0 | (byte >> 6));
            utf8 += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return Json(utf8);
}

std::string JsonLine(const Json& value) { return value.dump(-1, ' ', true); }

}  // namespace tlx8_tool

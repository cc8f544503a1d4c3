#include "json.h"

#include <nlohmann/json.hpp>

#include "common/bytes_text.h"

namespace tlx8_tool {
namespace {

// Objects keep their members in the order they were added.
using Json = nlohmann::ordered_json;

// A text from the library as a JSON string. Its bytes are not known to be
// UTF-8: each byte is taken as the character of that number (bytes above
// 0x7F as U+0080 to U+00FF), so that any text gives valid JSON.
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

Json ReaderObject(const ReaderInfo& reader) {
    return {{"index", reader.index},
            {"serial_number", JsonText(reader.serialNumber)},
            {"product", JsonText(reader.product)},
            {"port", JsonText(reader.port)},
            {"device_type", reader.deviceType}};
}

// Compact, control characters and everything past ASCII escaped.
std::string Line(const Json& value) { return value.dump(-1, ' ', true); }

}  // namespace

std::string ReaderJson(const ReaderInfo& reader) { return Line(ReaderObject(reader)); }

std::string ReaderListJson(const std::vector<ReaderInfo>& readers) {
    Json list = Json::array();
    for (const ReaderInfo& reader : readers) list.push_back(ReaderObject(reader));
    return Line(list);
}

std::string ReplyJson(uint32_t index, size_t sentBytes, const std::vector<uint8_t>& reply,
                      const std::string& replyText) {
    return Line({{"index", index},
                 {"sent_bytes", sentBytes},
                 {"reply_bytes", reply.size()},
                 {"reply_hex", HexText(reply)},
                 {"reply_text", JsonText(replyText)}});
}

std::string FrameJson(uint32_t index, uint32_t number, const std::vector<uint8_t>& frame,
                      const std::string& frameText) {
    return Line({{"index", index},
                 {"number", number},
                 {"frame_bytes", frame.size()},
                 {"frame_hex", HexText(frame)},
                 {"frame_text", JsonText(frameText)}});
}

std::string VersionJson(const std::string& version) { return Line({{"version", JsonText(version)}}); }

}  // namespace tlx8_tool

#include "json.h"

#include <cstdio>

namespace tlx8_tool {
namespace {

std::string Joined(const std::vector<std::string>& parts, char open, char close) {
    std::string text(1, open);
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) text += ',';
        text += parts[i];
    }
    return text + close;
}

}  // namespace

std::string JsonString(const std::string& text) {
    std::string json = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            json += '\\';
            json += c;
        } else if (byte < 0x20 || byte > 0x7E) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(byte));
            json += escaped;
        } else {
            json += c;
        }
    }
    return json + "\"";
}

JsonObject& JsonObject::Add(const std::string& key, const std::string& value) {
    members_.push_back(JsonString(key) + ":" + JsonString(value));
    return *this;
}

JsonObject& JsonObject::Add(const std::string& key, int64_t value) {
    members_.push_back(JsonString(key) + ":" + std::to_string(value));
    return *this;
}

std::string JsonObject::Text() const { return Joined(members_, '{', '}'); }

std::string JsonArray(const std::vector<std::string>& values) { return Joined(values, '[', ']'); }

}  // namespace tlx8_tool

// Just enough JSON for the tool's output.
#ifndef TLX8_TOOL_JSON_H
#define TLX8_TOOL_JSON_H

#include <cstdint>
#include <string>
#include <vector>

namespace tlx8_tool {

// A JSON string: quotes, backslashes and control characters escaped, and
// bytes above 0x7F as the characters U+0080 to U+00FF, so that any text
// gives valid JSON.
std::string JsonString(const std::string& text);

// A JSON object with members in the order they were added.
class JsonObject {
public:
    JsonObject& Add(const std::string& key, const std::string& value);
    JsonObject& Add(const std::string& key, int64_t value);
    std::string Text() const;

private:
    std::vector<std::string> members_;
};

// A JSON array of values already in JSON.
std::string JsonArray(const std::vector<std::string>& values);

}  // namespace tlx8_tool

#endif

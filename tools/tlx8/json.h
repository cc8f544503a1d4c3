// The tool's JSON output, written with nlohmann-json.
#ifndef TLX8_TOOL_JSON_H
#define TLX8_TOOL_JSON_H

#include <nlohmann/json.hpp>
#include <string>

namespace tlx8_tool {

// Objects keep their members in the order they were added.
using Json = nlohmann::ordered_json;

// A text from the library as a JSON string. Its bytes are not known to be
// UTF-8: each byte is taken as the character of that number (bytes above
// 0x7F as U+0080 to U+00FF), so that any text gives valid JSON.
Json JsonText(const std::string& bytes);

// Compact JSON on one line; control characters and everything past ASCII escaped.
std::string JsonLine(const Json& value);

}  // namespace tlx8_tool

#endif

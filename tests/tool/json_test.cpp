// The tool's JSON text: every byte a library text may hold gives valid JSON,
// written as before the tool used nlohmann-json.
#include <gtest/gtest.h>

#include "tlx8/json.h"

namespace {

using tlx8_tool::Json;
using tlx8_tool::JsonLine;
using tlx8_tool::JsonText;

TEST(ToolJsonText, EscapesControlCharactersAndEverythingPastAscii) {
    const struct {
        std::string bytes;
        std::string json;
    } cases[] = {
        {"", R"("")"},
        {"A \"q\" \\ /", R"("A \"q\" \\ /")"},
        {std::string("\x00\x01\x1f", 3), R"("\u0000\u0001\u001f")"},
        {"\x20\x7e", R"(" ~")"},
        {"\x7f", R"("\u007f")"},
        {"\x80\xc3\xe9\xff", R"("\u0080\u00c3\u00e9\u00ff")"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JsonLine(JsonText(c.bytes)), c.json);
    }
}

TEST(ToolJsonText, KeepsMembersInTheOrderGiven) {
    const Json object = {{"z", 1}, {"a", JsonText("x")}, {"m", Json::array()}};
    EXPECT_EQ(JsonLine(object), R"({"z":1,"a":"x","m":[]})");
}

}  // namespace

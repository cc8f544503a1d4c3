// The tool's JSON text: every byte a library text may hold gives valid JSON,
// written as before the tool used nlohmann-json.
#include <gtest/gtest.h>

#include "tlx8/json.h"

namespace {

using tlx8_tool::ReaderInfo;
using tlx8_tool::ReaderListJson;
using tlx8_tool::VersionJson;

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
        EXPECT_EQ(VersionJson(c.bytes), R"({"version":)" + c.json + "}");
    }
}

// The same reader is listed twice to show the comma between objects. Both objects say 7, so the
// index is the reader's own field and not its place in the list; a device type of 0 is still
// written.
TEST(ToolJsonText, ListsReadersWithTheirMembersInOrder) {
    EXPECT_EQ(ReaderListJson({}), "[]");
    ReaderInfo reader;
    reader.index = 7;
    reader.serialNumber = "S\xe9";
    reader.product = "P";
    reader.port = "?";
    reader.deviceType = 0;
    const std::string object = R"({"index":7,"serial_number":"S\u00e9","product":"P","port":"?","device_type":0})";
    EXPECT_EQ(ReaderListJson({reader, reader}), "[" + object + "," + object + "]");
}

}  // namespace

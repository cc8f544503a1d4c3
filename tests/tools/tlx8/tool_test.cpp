// tlx8 end to end: the built tool, the library and the simulated readers (or
// a HID layer made to fail), as a user runs them.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "tool_checks.h"
#include "tool_process.h"

namespace {

using nlohmann::json;
using tool_test::Environment;
using tool_test::ExpectFailureLine;
using tool_test::ExpectUsageRefusal;
using tool_test::Lines;
using tool_test::RunTool;
using tool_test::Shown;
using tool_test::ToolRun;
using tool_test::UsageCase;

const std::string kSimProduct = "Korvo TLX-8 MIFARE Reader (simulated)";

// Output that is not JSON is recorded as a failure and gives back a null value, which has size 0,
// so the callers that assert a size stop there.
json ParsedOutput(const ToolRun& run) {
    json parsed;
    EXPECT_NO_THROW(parsed = json::parse(run.out)) << Shown(run);
    return parsed;
}

// Read from Linux's sysfs; under Wine too, which shows the host's root as
// the current drive.
bool RealReaderAttached() {
    // With an error code the iterator does not throw when the folder is missing; it starts at its
    // end, the loop does not run and the answer is false.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/sys/bus/hid/devices", error)) {
        // Named BUS:VENDOR:PRODUCT.N, as in 0003:23E7:0008.0001.
        if (entry.path().filename().string().find(":23E7:") != std::string::npos) return true;
    }
    return false;
}

// Without KORVO_HID_SIM_READERS there are two simulated readers, so the table is a heading and two
// rows.
TEST(ToolList, ShowsTheDefaultSimulatedReadersAsATable) {
    const ToolRun run = RunTool({"--sim", "list"});
    ASSERT_EQ(run.exitCode, 0) << Shown(run);
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 3u) << Shown(run);
    EXPECT_EQ(lines[0].rfind("INDEX", 0), 0u);
    for (size_t row = 1; row < 3; ++row) {
        const std::string& line = lines[row];
        // The blank after the number makes the whole index match: "1 " is not found at the start
        // of a row for 10.
        EXPECT_EQ(line.rfind(std::to_string(row - 1) + " ", 0), 0u) << line;
        EXPECT_NE(line.find("TLX8-SIM-000" + std::to_string(row)), std::string::npos) << line;
        EXPECT_NE(line.find(kSimProduct), std::string::npos) << line;
        EXPECT_NE(line.find("USB-HID"), std::string::npos) << line;
        EXPECT_NE(line.find("3 (USB HID)"), std::string::npos) << line;
    }
    EXPECT_EQ(run.err, "");
}

// Compared as parsed values, so neither the order of members nor the spacing matters here;
// PrintsCompactLinesWithMembersInOrder checks the exact text. The second reader has a product id
// of its own and must be listed beside the first when no model is given.
TEST(ToolList, JsonHasEveryReaderWithEveryField) {
    const ToolRun run = RunTool({"--sim", "list", "--json"}, {{"KORVO_HID_SIM_READERS", "A-1,Alpha;B-2,Beta,0009"}});
    ASSERT_EQ(run.exitCode, 0) << Shown(run);
    const json expected = json::parse(R"([
        {"index": 0, "serial_number": "A-1", "product": "Alpha", "port": "USB-HID", "device_type": 3},
        {"index": 1, "serial_number": "B-2", "product": "Beta", "port": "USB-HID", "device_type": 3}])");
    EXPECT_EQ(ParsedOutput(run), expected);
}

// Indexes count within the selection. B-2 is the second reader attached, but with model 9 it is
// index 0 and C-3 is index 1.
TEST(ToolList, ModelSelectsTheReadersOfOneProduct) {
    const Environment readers = {{"KORVO_HID_SIM_READERS", "A-1,Alpha;B-2,Beta,0009;C-3,Gamma,0009"}};
    for (const std::string model : {"0x0009", "0X9", "9"}) {
        const ToolRun run = RunTool({"--sim", "list", "--json", "--model", model}, readers);
        ASSERT_EQ(run.exitCode, 0) << Shown(run);
        const json listed = ParsedOutput(run);
        ASSERT_EQ(listed.size(), 2u) << Shown(run);
        EXPECT_EQ(listed[0]["serial_number"], "B-2");
        EXPECT_EQ(listed[0]["index"], 0);
        EXPECT_EQ(listed[1]["serial_number"], "C-3");
        EXPECT_EQ(listed[1]["index"], 1);
    }
}

// Readers of products 0x0008, 0x0009 and 0xFFFF, the last product id there is.
const Environment kThreeProducts = {{"KORVO_HID_SIM_READERS", "A-1,Alpha;B-2,Beta,0009;C-3,Gamma,FFFF"}};

// Keeps the order of the listing, so the tests that compare with it check the order as well as the
// choice of readers.
std::vector<std::string> ListedSerials(const ToolRun& run) {
    std::vector<std::string> serials;
    for (const json& reader : ParsedOutput(run)) serials.push_back(reader["serial_number"]);
    return serials;
}

// Upper and lower case, with or without 0x and with or without leading zeros, must all come to the
// same id. A-1 names no product id and is found as 8, which is therefore the simulated reader's
// default.
TEST(ToolList, ModelTakesAProductIdInHexAsLsusbWritesIt) {
    const std::vector<std::pair<std::string, std::vector<std::string>>> accepted = {
        {"0", {"A-1", "B-2", "C-3"}},  // product id 0 selects every product
        {"0x0", {"A-1", "B-2", "C-3"}},
        {"8", {"A-1"}},
        {"0008", {"A-1"}},  // four digits, the most there are
        {"0x0008", {"A-1"}},
        {"0X8", {"A-1"}},
        {"FFFF", {"C-3"}},
        {"ffff", {"C-3"}},
        {"0xFFFF", {"C-3"}},
        {"0xffff", {"C-3"}},
    };
    for (const auto& [model, serials] : accepted) {
        const ToolRun run = RunTool({"--sim", "--json", "list", "--model", model}, kThreeProducts);
        ASSERT_EQ(run.exitCode, 0) << "--model '" << model << "'\n" << Shown(run);
        // The model is added to the message because the loop runs many cases and the listing alone
        // does not say which one failed.
        EXPECT_EQ(ListedSerials(run), serials) << "--model '" << model << "'";
    }
    // A product id that no reader has is taken, and finds none; so are hex
    // digits that look like other ways of writing numbers.
    for (const std::string model : {"fffe", "0b1", "1e3"}) {
        // Exit code 12 and not 2 is the point: the text was accepted as a number and no reader
        // matched. 0b1 is the id 0x0B1 here and 1e3 is 0x1E3, neither a binary number nor a power
        // of ten.
        ExpectFailureLine(RunTool({"--sim", "list", "--model", model}, kThreeProducts), 12, "TLX8_ERR_NO_DEVICE");
    }
}

// B-2 is there to catch a decimal reading: its 000A is ten, so if --model 10 were taken as
// decimal, B-2 would be listed and A-1 would not.
TEST(ToolList, ModelNamesTheProductThatAReadersPidNames) {
    // 10 is 0x0010 in both places, as lsusb and udev write product ids.
    const Environment readers = {{"KORVO_HID_SIM_READERS", "A-1,Alpha,10;B-2,Beta,000A"}};
    const ToolRun run = RunTool({"--sim", "--json", "list", "--model", "10"}, readers);
    ASSERT_EQ(run.exitCode, 0) << Shown(run);
    EXPECT_EQ(ListedSerials(run), std::vector<std::string>{"A-1"});
}

// Blanks, signs and line ends are refused on either side of a digit that would be good alone. The
// length counts as well as the value: 00008 is only 8 but has five digits, and 65535 is refused
// for its five digits although 0xFFFF is accepted.
TEST(ToolList, ModelRefusesEverythingElse) {
    for (const std::string model :
         {"",   " ",    "\t8",   "\n8",     "8\n",   " 8",    "8 ",      "+8",
          "-8", "-0",   "00008", "0x00008", "65535", "65536", "0x10000", "99999999999999999999",
          "0x", "0x+8", "0x-8",  "0x 8",    "8x",    "0o7",   "eight",   "0x1G"}) {
        const ToolRun run = RunTool({"--sim", "list", "--model", model}, kThreeProducts);
        // The message has to name the option, since the value itself may be empty or blank and
        // would then tell the user nothing.
        ExpectFailureLine(run, 2, "--model");
        EXPECT_EQ(Lines(run.err).size(), 1u) << Shown(run);
        EXPECT_EQ(run.out, "") << "--model '" << model << "'";
    }
}

// The work of a listing, counted as the calls into the HID layer that the
// trace shows: a few per reader, however many there are, and not a lookup
// by serial number per row, each of which walks the readers before it.
TEST(ToolList, CallsTheHidLayerAFewTimesPerReader) {
    // Growing sizes tell a steady cost per reader from one that grows with the list. With a single
    // reader the fixed calls weigh most, with 400 the calls per reader do.
    for (const size_t readers : {size_t{1}, size_t{100}, size_t{400}}) {
        std::string description;
        for (size_t i = 0; i < readers; ++i) {
            // Product ids alternate, even numbers 0008 and odd ones 0009, so --model 9 selects
            // readers / 2 of them: 50 of 100 and 200 of 400.
            description += (i == 0 ? "" : ";") + std::string("LIN-") + std::to_string(i) + ",Reader," +
                           (i % 2 == 0 ? "0008" : "0009");
        }
        const struct {
            std::vector<std::string> arguments;
            size_t rows;
        } listings[] = {{{"--sim", "--trace", "--json", "list"}, readers},
                        {{"--sim", "--trace", "--json", "list", "--model", "9"}, readers / 2}};
        for (const auto& listing : listings) {
            // One reader has only number 0, of product 0008, so model 9 finds none. That run would
            // end with exit code 12 and not with a listing.
            if (listing.rows == 0) continue;
            const ToolRun run = RunTool(listing.arguments, {{"KORVO_HID_SIM_READERS", description}});
            ASSERT_EQ(run.exitCode, 0) << Shown(run);
            const json listed = ParsedOutput(run);
            ASSERT_EQ(listed.size(), listing.rows);
            // The last row is the one to look at: port and type are looked up once for the
            // listing, and they must still be filled in at its far end.
            EXPECT_EQ(listed.back()["port"], "USB-HID");
            EXPECT_EQ(listed.back()["device_type"], 3);
            // Trace lines are counted by their prefix, so anything else on standard error is left
            // out.
            size_t calls = 0;
            for (const std::string& line : Lines(run.err)) calls += line.rfind("hid-trace ", 0) == 0 ? 1 : 0;
            // The count, a serial number and a product text per row, and one
            // lookup of port and type; three per reader leave room.
            EXPECT_GE(calls, 2 * listing.rows + 1) << readers << " readers";
            // For 400 readers the full listing must make between 801 and 1210 calls. Walking the
            // readers before each row would take about 400 * 401 / 2 = 80200. The upper bound
            // rests on the readers attached and not on the rows, so the listing of 200 by model
            // has the same limit of 1210, with a lower bound of 401.
            EXPECT_LE(calls, 3 * readers + 10) << readers << " readers, " << listing.rows << " listed";
        }
    }
}

TEST(ToolList, JsonKeepsQuotesBackslashesAndControlCharacters) {
    const std::string serial = "Q\"uo\\te\tX";
    // The product is written as two literals because a hex escape takes every hex digit that
    // follows it: in "\x01duct" the d would become part of the escape. Joined after that, the text
    // is Pro, the byte 01, and duct.
    const ToolRun run = RunTool({"--sim", "list", "--json"}, {{"KORVO_HID_SIM_READERS", serial + ",Pro\x01"
                                                                                                 "duct"}});
    ASSERT_EQ(run.exitCode, 0) << Shown(run);
    const json listed = ParsedOutput(run);
    ASSERT_EQ(listed.size(), 1u);
    // The serial number comes back whole after the tool has escaped it and the parser has undone
    // that, with its quote, backslash and tab in place.
    EXPECT_EQ(listed[0]["serial_number"], serial);
    EXPECT_EQ(listed[0]["product"],
              "Pro\x01"
              "duct");
}

// The exact text, which scripts may compare as it is: compact, one line,
// members in the order shown in the README, past ASCII escaped.
TEST(ToolJson, PrintsCompactLinesWithMembersInOrder) {
    // The last piece needs the delimiter j because its text holds (simulated)", and the )" in it
    // would end a plain raw string. The serial number is one more than the index: index 1 is
    // TLX8-SIM-0002.
    const auto simReader = [](int index) {
        return R"({"index":)" + std::to_string(index) + R"(,"serial_number":"TLX8-SIM-000)" +
               std::to_string(index + 1) +
               R"j(","product":"Korvo TLX-8 MIFARE Reader (simulated)","port":"USB-HID","device_type":3})j";
    };
    // The options stand before the command here, while other tests put --json after it; both are
    // accepted. The second case has one byte of each kind that JSON text must treat: a quote, a
    // backslash, 7F and 01, with ~ as the last character that stays as it is.
    const struct {
        std::vector<std::string> arguments;
        Environment environment;
        std::string expected;
    } cases[] = {
        {{"--sim", "--json", "list"}, {}, "[" + simReader(0) + "," + simReader(1) + "]"},
        {{"--sim", "--json", "list"},
         {{"KORVO_HID_SIM_READERS", "Q\"u\\o\x7f~,P\x01"}},
         R"([{"index":0,"serial_number":"Q\"u\\o\u007f~","product":"P\u0001","port":"USB-HID","device_type":3}])"},
        {{"--sim", "--json", "info", "TLX8-SIM-0002"}, {}, simReader(1)},
        {{"--sim", "--json", "send", "--index", "1", "02", "48", "03", "7F"},
         {},
         R"({"index":1,"sent_bytes":4,"reply_bytes":4,"reply_hex":"02 48 03 7F","reply_text":".H.."})"},
        {{"--sim", "--json", "version"}, {}, R"({"version":"Korvo TLX-8 Lib ver - )" TLX8_PROJECT_VERSION "\"}"},
    };
    for (const auto& c : cases) {
        const ToolRun run = RunTool(c.arguments, c.environment);
        EXPECT_EQ(run.exitCode, 0) << Shown(run);
        // Compared as text and not parsed, with exactly one line end after the object or array.
        EXPECT_EQ(run.out, c.expected + "\n");
    }
}

// An empty description means no readers at all, unlike one that is not set, which gives the two
// default readers.
TEST(ToolList, NoReaderIsToldAndIsNoDevice) {
    const Environment none = {{"KORVO_HID_SIM_READERS", ""}};
    const ToolRun text = RunTool({"--sim", "list"}, none);
    ExpectFailureLine(text, 12, "TLX8_ERR_NO_DEVICE");
    EXPECT_EQ(text.out, "");

    const ToolRun asJson = RunTool({"--sim", "list", "--json"}, none);
    // With --json a script still gets something to parse, an empty array on standard output, while
    // the exit code tells that there was no device.
    EXPECT_EQ(asJson.exitCode, 12) << Shown(asJson);
    EXPECT_EQ(ParsedOutput(asJson), json::array());
}

TEST(ToolList, WithoutSimAndWithoutAReaderSuggestsTheSimulatedOnes) {
    // Without --sim the tool looks for real hardware, so an attached reader would be listed and
    // the run would rightly succeed.
    if (RealReaderAttached()) GTEST_SKIP() << "a reader of vendor 23e7 is attached";
    const ToolRun run = RunTool({"list"});
    ExpectFailureLine(run, 12, "TLX8_ERR_NO_DEVICE");
    // Searched in all of standard error because the suggestion may stand in the hint line that
    // follows the failure line.
    EXPECT_NE(run.err.find("--sim"), std::string::npos) << Shown(run);
}

TEST(ToolInfo, ShowsTheReaderWithThatSerialNumber) {
    const ToolRun text = RunTool({"--sim", "info", "TLX8-SIM-0002"});
    ASSERT_EQ(text.exitCode, 0) << Shown(text);
    const std::vector<std::string> lines = Lines(text.out);
    // The labels are padded so that the values line up in one column; the comparison is exact,
    // blanks included.
    const std::vector<std::string> expected = {"Serial number: TLX8-SIM-0002", "Index:         1",
                                               "Product:       " + kSimProduct, "Port:          USB-HID",
                                               "Device type:   3 (USB HID)"};
    EXPECT_EQ(lines, expected);

    const ToolRun asJson = RunTool({"--sim", "--json", "info", "TLX8-SIM-0002"});
    ASSERT_EQ(asJson.exitCode, 0) << Shown(asJson);
    const json reader = ParsedOutput(asJson);
    // A list of pairs that each begin with a string becomes a JSON object here, not an array of
    // arrays. Comparing whole objects also fails on a member too many.
    EXPECT_EQ(reader, json({{"index", 1},
                            {"serial_number", "TLX8-SIM-0002"},
                            {"product", kSimProduct},
                            {"port", "USB-HID"},
                            {"device_type", 3}}));
}

// The index is the one expected in the reply. A case that names its reader by serial number
// thereby also checks which index that reader was found at.
struct SendCase {
    const char* name;
    std::vector<std::string> arguments;
    int index;
    const char* replyHex;
    const char* replyText;
};

void PrintTo(const SendCase& c, std::ostream* out) { *out << c.name; }

class ToolSend : public ::testing::TestWithParam<SendCase> {};

// A simulated reader answers with the report it was sent, so the expected reply follows from the
// bytes on the command line.
TEST_P(ToolSend, LoopsTheReportBackThroughASimulatedReader) {
    std::vector<std::string> arguments = {"--sim", "send", "--json"};
    arguments.insert(arguments.end(), GetParam().arguments.begin(), GetParam().arguments.end());
    const ToolRun run = RunTool(arguments);
    ASSERT_EQ(run.exitCode, 0) << Shown(run);
    const json reply = ParsedOutput(run);
    EXPECT_EQ(reply["index"], GetParam().index);
    EXPECT_EQ(reply["reply_hex"], GetParam().replyHex);
    EXPECT_EQ(reply["reply_text"], GetParam().replyText);
}

// The replies show where a frame ends. It takes one byte after 03, so the four bytes 02 48 49 03
// come back as five, with a 00 behind them. Without a 03 it stops before the first zero, so 41
// comes back as 41 alone. Words may hold one pair or several, with blanks between or around them,
// and the reply is in upper case whatever the input was.
INSTANTIATE_TEST_SUITE_P(
    Forms, ToolSend,
    ::testing::Values(SendCase{"SeparateBytesBySerial",
                               {"--serial", "TLX8-SIM-0002", "02", "48", "49", "03", "7F"},
                               1,
                               "02 48 49 03 7F",
                               ".HI.."},
                      SendCase{"DigitPairsByIndex", {"--index", "0", "02484903"}, 0, "02 48 49 03 00", ".HI.."},
                      SendCase{"MixedWordsAndPairs", {"--index", "1", "02 4849", " 41 "}, 1, "02 48 49 41", ".HIA"},
                      SendCase{"LowerCase", {"--index", "0", "0a", "ff"}, 0, "0A FF", ".."},
                      SendCase{
                          "LastIndexAndLongestTimeout", {"--index", "1", "--timeout", "86400000", "41"}, 1, "41", "A"}),
    [](const ::testing::TestParamInfo<SendCase>& info) { return info.param.name; });

// All five pairs are one argument. The reader is named by serial number, yet the text gives its
// index, 0. The final 00 was sent and is part of the reply as the byte after 03.
TEST(ToolSendText, PrintsTheSentBytesAndTheReplyInHexAndAsText) {
    const ToolRun run = RunTool({"--sim", "send", "--serial", "TLX8-SIM-0001", "--timeout", "50", "02 41 42 03 00"});
    ASSERT_EQ(run.exitCode, 0) << Shown(run);
    const std::vector<std::string> expected = {"Sent 5 bytes to reader 0: 02 41 42 03 00",
                                               "Reply, 5 bytes: 02 41 42 03 00", "As text: .AB.."};
    EXPECT_EQ(Lines(run.out), expected);
}

std::vector<std::string> Repeated(const std::string& word, size_t times) {
    return std::vector<std::string>(times, word);
}

// Each element stays an argument of its own, as a shell would pass it, so the cases can tell "0",
// "2" from "02".
std::vector<std::string> SendArguments(std::vector<std::string> bytes) {
    std::vector<std::string> arguments = {"--sim", "send", "--index", "0"};
    arguments.insert(arguments.end(), bytes.begin(), bytes.end());
    return arguments;
}

class ToolUsage : public ::testing::TestWithParam<UsageCase> {};

// Run with the default readers, so index 0 and TLX8-SIM-0001 exist and cannot be the reason for a
// refusal.
TEST_P(ToolUsage, BadInputIsOneLineAndExitCodeTwo) {
    ExpectUsageRefusal(RunTool(GetParam().arguments), GetParam().saying);
}

// Pairs are not joined across words or blanks: "0", "2" and "0 24" both fail on the lone 0. A
// blank may stand between pairs, a tab may not. Unlike --model, an index or timeout is decimal
// without leading zeros, so 01, 010 and 0x10 are refused. The limits are tried one step past the
// end: 65 bytes, index 2147483648 and timeout 86400001, where 86400000 is accepted by the send
// cases above.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToolUsage,
    ::testing::Values(
        UsageCase{"NoCommand", {}, "give a command"}, UsageCase{"UnknownCommand", {"--sim", "bogus"}, "bogus"},
        UsageCase{"UnknownOption", {"--sim", "list", "--colour"}, "--colour"},
        UsageCase{"InfoWithoutSerial", {"--sim", "info"}, "SERIAL"},
        UsageCase{"SerialTooLong", {"--sim", "info", std::string(127, 'S')}, "too long"},
        UsageCase{"NoReaderNamed", {"--sim", "send", "01"}, "--serial or --index"},
        UsageCase{"BothReadersNamed",
                  {"--sim", "send", "--serial", "TLX8-SIM-0001", "--index", "0", "01"},
                  "--serial or --index"},
        UsageCase{"NegativeIndex", {"--sim", "send", "--index", "-1", "01"}, "--index"},
        UsageCase{"TimeoutNotANumber", {"--sim", "send", "--index", "0", "--timeout", "soon", "01"}, "--timeout"},
        UsageCase{"NoBytes", SendArguments({}), "HEX"}, UsageCase{"EmptyBytes", SendArguments({" "}), "no bytes"},
        UsageCase{"IndexEmpty", {"--sim", "send", "--index", "", "01"}, "--index"},
        UsageCase{"IndexWithLeadingZero", {"--sim", "send", "--index", "01", "01"}, "--index"},
        UsageCase{"IndexPastTheLargest", {"--sim", "send", "--index", "2147483648", "01"}, "--index"},
        UsageCase{"TimeoutEmpty", {"--sim", "send", "--index", "0", "--timeout", "", "01"}, "--timeout"},
        UsageCase{"TimeoutInHex", {"--sim", "send", "--index", "0", "--timeout", "0x10", "01"}, "--timeout"},
        UsageCase{"TimeoutWithLeadingZero", {"--sim", "send", "--index", "0", "--timeout", "010", "01"}, "--timeout"},
        UsageCase{"TimeoutPastADay", {"--sim", "send", "--index", "0", "--timeout", "86400001", "01"}, "--timeout"},
        UsageCase{"NotHex", SendArguments({"02", "4G"}), "'4G' is not hex"},
        UsageCase{"OddDigits", SendArguments({"024"}), "odd number"},
        UsageCase{"OneDigitByte", SendArguments({"2"}), "'2' has an odd number"},
        UsageCase{"PairSplitBetweenWords", SendArguments({"0", "2"}), "'0' has an odd number"},
        UsageCase{"SpaceInsideAPair", SendArguments({"0 24"}), "'0' has an odd number"},
        UsageCase{"TabBetweenPairs", SendArguments({"02\t41"}), "not hex"},
        UsageCase{"BarePrefix", SendArguments({"0x"}), "not hex"},
        UsageCase{"PrefixedByte", SendArguments({"0x02"}), "without 0x"},
        UsageCase{"MoreThanOneReport", SendArguments(Repeated("41", 65)), "65 bytes"}),
    [](const ::testing::TestParamInfo<UsageCase>& info) { return info.param.name; });

// Bytes of the command line or the environment that a terminal would take as
// commands (ESC) or that would break the line reach the error only escaped.
TEST(ToolErrors, ShowControlCharactersOfTheirWordsEscaped) {
    // Control characters arrive by each way in: the command, an option, an option's value, a
    // serial number, a path from the environment and a byte to send. Where the expected words hold
    // \\x1b, they are the four printed characters \x1b and not the byte itself.
    const struct {
        std::vector<std::string> arguments;
        Environment environment;
        int exitCode;
        const char* saying;
    } cases[] = {
        {{"--sim", "bog\x1b[2Jus"}, {}, 2, "bog\\x1b[2Jus"},
        {{"--sim", "list", "--col\x1b]0;x\x07our"}, {}, 2, "--col\\x1b]0;x\\x07our"},
        {{"--sim", "list", "--model", "8\n9"}, {}, 2, "--model"},
        {{"--sim", "info", "NO\x1bPE"}, {}, 12, "serial number"},
        {{"--sim", "version"}, {{"TLX8_LIBRARY", "/nonexistent/lib\x1b[31mKorvo.so"}}, 1, "lib\\x1b[31mKorvo.so"},
        {{"--sim", "send", "--index", "0", "\x7f"}, {}, 2, "send"},
    };
    for (const auto& c : cases) {
        const ToolRun run = RunTool(c.arguments, c.environment);
        ExpectFailureLine(run, c.exitCode, c.saying);
        // This also catches the line feed in "8\n9": printed as it is, it would split the message
        // in two.
        EXPECT_EQ(Lines(run.err).size(), 1u) << Shown(run);
        // The line end is the one control character allowed. The byte is widened as unsigned
        // because plain char may be signed, and the message would then show a byte past 0x7F as a
        // negative number.
        for (const char byte : run.err) {
            const auto code = static_cast<unsigned char>(byte);
            EXPECT_TRUE(byte == '\n' || (code >= 0x20 && code < 0x7F)) << "byte " << int{code} << " in\n" << Shown(run);
        }
    }
}

TEST(ToolUsageLimit, SixtyFourBytesFillOneReport) {
    // 64 bytes without a frame end or a zero: sent whole, the reply has no frame to cut.
    const ToolRun run = RunTool(SendArguments(Repeated("41", 64)));
    // Exit code 11 and not 2: 64 bytes pass the check that refuses 65, and the run fails only
    // later, on the reply.
    ExpectFailureLine(run, 11, "TLX8_ERR_FAILED");
}

// One failure of a command that was well formed. The environment brings it about, or the arguments
// do by naming a reader that is not there.
struct ResultCase {
    const char* name;
    std::vector<std::string> arguments;
    Environment environment;
    int exitCode;
    const char* saying;
};

void PrintTo(const ResultCase& c, std::ostream* out) { *out << c.name; }

class ToolResult : public ::testing::TestWithParam<ResultCase> {};

// The HID layer made to fail as `script` says, in place of the simulated one.
Environment Failing(const std::string& script) {
    // Both variables are needed: one puts the failing layer where --sim would load the simulated
    // one, the other tells it which call fails. The readers are left at their default.
    return {{"KORVO_HID_FAIL", script}, {"TLX8_SIM_HID_LIBRARY", TLX8_FAILING_HID_PATH}};
}

TEST_P(ToolResult, EveryResultCodeHasItsMessageAndExitCode) {
    const ToolRun run = RunTool(GetParam().arguments, GetParam().environment);
    ExpectFailureLine(run, GetParam().exitCode, GetParam().saying);
    // These runs fail before they have a result to print, so a script that reads standard output
    // gets nothing half done.
    EXPECT_EQ(run.out, "");
}

// A well-formed frame to a reader that exists, so in the cases that use it the script is the only
// cause of failure.
const std::vector<std::string> kSendToFirst = {"--sim", "send", "--serial", "TLX8-SIM-0001", "02", "41", "03", "00"};

// The number in a script is not the exit code: open=11 ends in 18, and write=5 and read=5 both end
// in 12. For those two the words tell at which step the reader was lost. In TextTooLong a serial
// number of 130 characters is more than the text buffer takes, which is reported and not cut
// short.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToolResult,
    ::testing::Values(
        ResultCase{"UnknownSerialForInfo", {"--sim", "info", "NOPE"}, {}, 12, "serial number 'NOPE'"},
        ResultCase{"UnknownSerialForSend", {"--sim", "send", "--serial", "NOPE", "01"}, {}, 12, "TLX8_ERR_NO_DEVICE"},
        ResultCase{"UnknownIndex", {"--sim", "send", "--index", "2", "01"}, {}, 12, "opening reader 2"},
        ResultCase{"TextTooLong",
                   {"--sim", "list"},
                   {{"KORVO_HID_SIM_READERS", std::string(130, 'L')}},
                   17,
                   "TLX8_ERR_BUFFER_TOO_SMALL"},
        ResultCase{"OpenFailed", kSendToFirst, Failing("open=1"), 11, "TLX8_ERR_FAILED"},
        ResultCase{"AccessDenied", kSendToFirst, Failing("open=4"), 14, "TLX8_ERR_ACCESS_DENIED"},
        ResultCase{"TooManyOpen", kSendToFirst, Failing("open=11"), 18, "TLX8_ERR_TOO_MANY_OPEN"},
        ResultCase{"WriteRefused", kSendToFirst, Failing("write=7"), 15, "TLX8_ERR_INVALID_ARGUMENT"},
        ResultCase{"WriteFailed", kSendToFirst, Failing("write=8"), 21, "TLX8_ERR_WRITE_FAILED"},
        ResultCase{"UnpluggedMidWrite", kSendToFirst, Failing("write=5"), 12, "sending to reader 0"},
        ResultCase{"ReplyTimedOut", kSendToFirst, Failing("read=6"), 20, "TLX8_ERR_TIMEOUT"},
        ResultCase{"ReadFailed", kSendToFirst, Failing("read=9"), 22, "TLX8_ERR_READ_FAILED"},
        ResultCase{"UnpluggedMidRead", kSendToFirst, Failing("read=5"), 12, "reading the reply"}),
    [](const ::testing::TestParamInfo<ResultCase>& info) { return info.param.name; });

// What the hint on a refused open points to: the udev rule that gives access
// on Linux, the program that may hold the reader on Windows.
#ifdef _WIN32
const char* const kAccessDeniedAdvice = "another program may hold it open";
#else
const char* const kAccessDeniedAdvice = "70-korvo-tlx8.rules";
#endif

// Asks for the advice itself, which ExpectFailureLine does not: it accepts a failure with or
// without a hint.
TEST(ToolHints, AccessDeniedSaysWhatToDo) {
    const ToolRun run = RunTool(kSendToFirst, Failing("open=4"));
    EXPECT_EQ(run.exitCode, 14) << Shown(run);
    EXPECT_NE(run.err.find(kAccessDeniedAdvice), std::string::npos) << Shown(run);
}

TEST(ToolLoading, ALibraryThatCannotBeLoadedIsExitCodeOne) {
    // Each variable is broken on its own, so the other library still loads. The version command
    // needs no reader, yet with --sim a missing HID layer stops it too.
    for (const char* variable : {"TLX8_LIBRARY", "TLX8_SIM_HID_LIBRARY"}) {
        const ToolRun run = RunTool({"--sim", "version"}, {{variable, "/nonexistent/libKorvo.so.1"}});
        ExpectFailureLine(run, 1, "cannot load /nonexistent/libKorvo.so.1");
    }
}

// A library that loads but is no HID layer (the library itself) is refused:
// the library would otherwise go on to load the real HID layer beside it.
TEST(ToolLoading, ANamedHidLayerThatIsNoHidLayerIsExitCodeOne) {
    const struct {
        const char* variable;
        const char* option;
    } layers[] = {{"TLX8_SIM_HID_LIBRARY", "--sim"}, {"TLX8_TRACE_HID_LIBRARY", "--trace"}};
    for (const auto& layer : layers) {
        const ToolRun run = RunTool({layer.option, "list"}, {{layer.variable, TLX8_LIBRARY_PATH}});
        ExpectFailureLine(run, 1, "as the HID layer");
        EXPECT_EQ(Lines(run.err).size(), 1u) << Shown(run);
        EXPECT_EQ(run.out, "") << Shown(run);
    }
    // The layers that are HID layers, named the same way, are taken.
    const ToolRun failing = RunTool({"--sim", "list"}, {{"TLX8_SIM_HID_LIBRARY", TLX8_FAILING_HID_PATH}});
    // Without a KORVO_HID_FAIL script the failing layer lists its readers like any other, so this
    // run succeeds. It shows that the refusals above are not given to every layer named by
    // variable.
    EXPECT_EQ(failing.exitCode, 0) << Shown(failing);
}

// The text form runs without --sim and must succeed with no reader attached, since the version
// comes from the library and not from a device.
TEST(ToolVersion, PrintsTheLibrarysVersionText) {
    const std::string expected = "Korvo TLX-8 Lib ver - " TLX8_PROJECT_VERSION;
    const ToolRun text = RunTool({"version"});
    ASSERT_EQ(text.exitCode, 0) << Shown(text);
    EXPECT_EQ(text.out, expected + "\n");
    const ToolRun asJson = RunTool({"--sim", "version", "--json"});
    ASSERT_EQ(asJson.exitCode, 0) << Shown(asJson);
    EXPECT_EQ(ParsedOutput(asJson), json({{"version", expected}}));
}

TEST(ToolOutput, OutputThatCannotBeWrittenIsOneLineAndExitCodeThree) {
    // Each kind of output is tried, because every command must notice the failed write for itself
    // to be of use: JSON, a table, a reader's details, a reply, the version and the help.
    const std::vector<std::vector<std::string>> commands = {{"--sim", "--json", "list"},
                                                            {"--sim", "list"},
                                                            {"--sim", "info", "TLX8-SIM-0002"},
                                                            {"--sim", "send", "--index", "0", "02 41 03 00"},
                                                            {"--sim", "version"},
                                                            {"--help"}};
#ifdef _WIN32
    // A Windows program started without a standard output has its writes
    // thrown away by the C runtime, as a program without a console does.
    const tool_test::Output outputs[] = {tool_test::Output::Full, tool_test::Output::BrokenPipe};
#else
    // A closed standard output differs from the other two: the tool has no descriptor 1 at all, so
    // the write fails without reaching any device or pipe.
    const tool_test::Output outputs[] = {tool_test::Output::Full, tool_test::Output::Closed,
                                         tool_test::Output::BrokenPipe};
#endif
    for (const tool_test::Output output : outputs) {
        for (const std::vector<std::string>& command : commands) {
            const ToolRun run = RunTool(command, {}, output);
            ExpectFailureLine(run, 3, "tlx8: cannot write the output");
            EXPECT_EQ(Lines(run.err).size(), 1u) << Shown(run);
        }
    }
}

TEST(ToolOutput, AFailureKeepsItsExitCodeWhenItsOutputCannotBeWritten) {
    // With --json an empty listing still prints [], so there is a write that can fail after the
    // missing reader has been found.
    const ToolRun run = RunTool({"--sim", "--json", "list"}, {{"KORVO_HID_SIM_READERS", ""}}, tool_test::Output::Full);
    // The first failure decides the exit code, 12 and not 3, but both are told on standard error.
    // They are searched for one by one because ExpectFailureLine would take only a hint as the
    // second line.
    EXPECT_EQ(run.exitCode, 12) << Shown(run);
    EXPECT_NE(run.err.find("TLX8_ERR_NO_DEVICE"), std::string::npos) << Shown(run);
    EXPECT_NE(run.err.find("cannot write the output"), std::string::npos) << Shown(run);
}

TEST(ToolHelp, DocumentsEveryExitCode) {
    const ToolRun run = RunTool({"--help"});
    ASSERT_EQ(run.exitCode, 0) << Shown(run);
    const std::vector<std::pair<int, std::string>> documented = {
        {0, "success"},
        {1, "the library or the HID layer could not be loaded"},
        {2, "bad command line"},
        {3, "the output could not be written"},
        {11, "TLX8_ERR_FAILED"},
        {12, "TLX8_ERR_NO_DEVICE"},
        {14, "TLX8_ERR_ACCESS_DENIED"},
        {15, "TLX8_ERR_INVALID_ARGUMENT"},
        {17, "TLX8_ERR_BUFFER_TOO_SMALL"},
        {18, "TLX8_ERR_TOO_MANY_OPEN"},
        {20, "TLX8_ERR_TIMEOUT"},
        {21, "TLX8_ERR_WRITE_FAILED"},
        {22, "TLX8_ERR_READ_FAILED"}};
    for (const auto& [code, meaning] : documented) {
        // The code, two blanks and the meaning, as one text. With the blanks the whole number has
        // to match, so the entry for 1 is not found in the line for 11.
        const std::string entry = std::to_string(code) + "  " + meaning;
        bool found = false;
        for (const std::string& line : Lines(run.out)) {
            const size_t start = line.find_first_not_of(' ');
            // The indent is skipped and only the start of the line compared, so the help may say
            // more after the meaning. A blank line has no first character, and the test for npos
            // comes first because compare would throw on such a position.
            found = found || (start != std::string::npos && line.compare(start, entry.size(), entry) == 0);
        }
        EXPECT_TRUE(found) << "exit code " << code << " (" << meaning << ") not in\n" << run.out;
    }
}

// The frames are separate JSON texts, one to a line, and not elements of an array, so a script can
// read each one as it arrives.
TEST(ToolListenJson, IsOneObjectPerFrameLine) {
    const Environment card = {{"KORVO_HID_SIM_READERS", "PLAIN-1;CARD-1,Door,,card=0243415244030A,every=20"}};
    const ToolRun run = RunTool({"--sim", "listen", "--index", "1", "--count", "2", "--json"}, card);
    ASSERT_EQ(run.exitCode, 0) << Shown(run);
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 2u) << Shown(run);
    for (size_t i = 0; i < lines.size(); ++i) {
        json frame;
        // Each line is parsed alone, and ASSERT ends the test on a bad one, so that no null value
        // is compared below.
        ASSERT_NO_THROW(frame = json::parse(lines[i])) << lines[i];
        EXPECT_EQ(frame, json({{"index", 1},
                               {"number", i + 1},
                               {"frame_bytes", 7},
                               {"frame_hex", "02 43 41 52 44 03 0A"},
                               {"frame_text", ".CARD.."}}));
    }
}

}  // namespace

// How the trace shows statuses and texts, at the edges of its tables and of
// printable ASCII.
#include <gtest/gtest.h>

#include <string>

#include "hid/trace/trace_format.h"

namespace {

using korvo_hid_trace::QuotedText;
using korvo_hid_trace::StatusName;

struct NamedStatus {
    // Becomes part of the test's name, where GoogleTest takes only letters, digits and
    // underscores.
    const char* name;
    HidStatus status;
    const char* shown;
};

class TraceStatusName : public ::testing::TestWithParam<NamedStatus> {};

TEST_P(TraceStatusName, IsTheHeadersNameOrTheNumber) { EXPECT_EQ(StatusName(GetParam().status), GetParam().shown); }

// 11 and 12 lie on either side of the end of the named statuses, where an index off by one would
// show. The largest value must come out as 4294967295, which also proves that the number is
// printed unsigned and not as -1.
INSTANTIATE_TEST_SUITE_P(Edges, TraceStatusName,
                         ::testing::Values(NamedStatus{"First", 0, "KORVO_HID_OK"},
                                           // The last status the header names, and the first it does not.
                                           NamedStatus{"LastNamed", 11, "KORVO_HID_TOO_MANY_OPEN"},
                                           NamedStatus{"FirstUnnamed", 12, "status 12"},
                                           NamedStatus{"Largest", 0xFFFFFFFFu, "status 4294967295"}),
                         [](const ::testing::TestParamInfo<NamedStatus>& info) { return info.param.name; });

struct EscapedByte {
    const char* name;
    // Negative for 0x80 and 0xFF where char is signed. Those rows fail if the byte is compared or
    // turned into hex digits without going through an unsigned type first.
    char byte;
    const char* shown;  // between the quotes
};

class TraceQuotedByte : public ::testing::TestWithParam<EscapedByte> {};

TEST_P(TraceQuotedByte, IsShownAsItselfOnlyWithinPrintableAscii) {
    // The letters on both sides show that an escape neither swallows a neighbour nor ends the text
    // early. The terminator is counted in sizeof text, so no note about a missing one is expected.
    const char text[] = {'a', GetParam().byte, 'b', '\0'};
    EXPECT_EQ(QuotedText(text, sizeof text), std::string("\"a") + GetParam().shown + "b\"");
}

// Both ends of printable ASCII (0x20 to 0x7E), each with its neighbour outside.
INSTANTIATE_TEST_SUITE_P(Edges, TraceQuotedByte,
                         ::testing::Values(EscapedByte{"x01", '\x01', "\\x01"}, EscapedByte{"x1F", '\x1F', "\\x1F"},
                                           EscapedByte{"x20", '\x20', " "}, EscapedByte{"x7E", '\x7E', "~"},
                                           EscapedByte{"x7F", '\x7F', "\\x7F"}, EscapedByte{"x80", '\x80', "\\x80"},
                                           EscapedByte{"xFF", '\xFF', "\\xFF"}, EscapedByte{"Quote", '"', "\\\""},
                                           EscapedByte{"Backslash", '\\', "\\\\"}),
                         [](const ::testing::TestParamInfo<EscapedByte>& info) { return info.param.name; });

TEST(TraceQuotedText, IsReadWithinTheCapacityOnly) {
    // No terminator on purpose: a reader that relied on one would run past the array. With
    // capacity 2 the text must stop at "ab", although more characters follow in memory.
    const char full[4] = {'a', 'b', 'c', 'd'};
    EXPECT_EQ(QuotedText(full, sizeof full), "\"abcd\" (no terminator within the capacity)");
    EXPECT_EQ(QuotedText(full, 2), "\"ab\" (no terminator within the capacity)");
    // The terminator in the very last byte of the capacity still counts as one.
    const char ended[4] = {'a', 'b', 'c', '\0'};
    EXPECT_EQ(QuotedText(ended, sizeof ended), "\"abc\"");
}

}  // namespace

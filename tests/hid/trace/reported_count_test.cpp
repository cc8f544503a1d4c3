// A HID layer underneath that reports more bytes read than the buffer holds:
// the trace shows the buffer's bytes and not one past it. This program is
// linked against the trace layer, which forwards to the over-reporting layer.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "hid/KorvoUsbHid.h"
#include "trace_file.h"

namespace {

const bool kSettingsMade = [] {
    trace_test::UseOwnTraceFile();
    trace_test::SetVariable("KORVO_HID_TRACE_TARGET", TRACE_TEST_OVERREPORTING_LAYER);
    return true;
}();

// The bytes the over-reporting layer places: 0xA0, 0xA1, ...
std::string Placed(uint32_t count) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (uint32_t i = 0; i < count; ++i) {
        const auto byte = static_cast<uint8_t>(0xA0 + i);
        if (i > 0) text += ' ';
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0F];
    }
    return text;
}

struct ReportedRead {
    const char* name;
    uint32_t length;    // of the buffer, exactly as large
    int32_t reported;   // the count the layer underneath gives
    uint32_t shown;     // bytes the trace shows
    const char* after;  // what follows them
};

void PrintTo(const ReportedRead& c, std::ostream* out) { *out << c.name; }

class TraceReportedCount : public ::testing::TestWithParam<ReportedRead> {};

TEST_P(TraceReportedCount, ShowsNoByteBeyondTheBuffer) {
    ASSERT_TRUE(kSettingsMade);
    const ReportedRead& c = GetParam();
    // On the heap and exactly as long, so that a byte read past it is caught
    // by the sanitizers and shows in the trace otherwise.
    std::vector<uint8_t> buffer(c.length);
    int32_t count = 0;
    const size_t start = trace_test::TraceFileSize();
    ASSERT_EQ(HidUsbRead(static_cast<uint32_t>(c.reported), buffer.data(), c.length, 0, &count, 0), KORVO_HID_OK);
    EXPECT_EQ(count, c.reported) << "the count is passed through unchanged";

    const std::vector<std::string> calls = trace_test::Calls(trace_test::TraceLinesAfter(start));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], "HidUsbRead(device=" + std::to_string(static_cast<uint32_t>(c.reported)) +
                            ", length=" + std::to_string(c.length) +
                            ", reportId=0, timeoutMs=0) -> KORVO_HID_OK count=" + std::to_string(c.reported) +
                            " report=" + Placed(c.shown) + c.after);
}

INSTANTIATE_TEST_SUITE_P(Cases, TraceReportedCount,
                         ::testing::Values(ReportedRead{"OneShort", 4, 3, 3, ""}, ReportedRead{"Exactly", 4, 4, 4, ""},
                                           ReportedRead{"OneMore", 4, 5, 4, ""},
                                           ReportedRead{"FarMore", 4, 100000, 4, ""},
                                           ReportedRead{"Negative", 4, -1, 0, ""},
                                           ReportedRead{"AWholeReport", 64, 64, 64, ""},
                                           ReportedRead{"OneMoreThanAWholeReport", 64, 65, 64, ""},
                                           ReportedRead{"LongerBuffer", 65, 66, 64, " ... (65 bytes)"}),
                         [](const ::testing::TestParamInfo<ReportedRead>& info) { return info.param.name; });

}  // namespace

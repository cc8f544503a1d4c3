// The trace layer with nothing to forward to: KORVO_HID_TRACE_TARGET (set by
// the test's runner) names a file that is missing, is no HID layer, or leads
// back to the trace layer. Every call fails as a HID layer fails, and the
// trace says why once, in a line that holds TRACE_TEST_REASON.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "hid/KorvoUsbHid.h"
#include "trace_file.h"

namespace {

const bool kTraceFileSet = trace_test::UseOwnTraceFile();

TEST(UnloadableTarget, EveryCallFailsAndTheTraceSaysWhyOnce) {
    ASSERT_TRUE(kTraceFileSet);
    const char* reason = std::getenv("TRACE_TEST_REASON");
    ASSERT_NE(reason, nullptr) << "the runner sets TRACE_TEST_REASON";

    char text[127] = "untouched";
    uint32_t device = 0;
    int32_t count = -1;
    uint8_t buffer[64] = {0x5A};
    const uint8_t report[] = {0x02, 0x03, 0x00};
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(GetHidUsbDeviceCount(0x23E7, 0), 0);
        EXPECT_EQ(GetHidUsbDeviceSerialNumber(0, 0x23E7, 0, text, 126), KORVO_HID_FAILED);
        EXPECT_EQ(GetHidUsbDeviceProduct(0, 0x23E7, 0, text, 126), KORVO_HID_FAILED);
        EXPECT_STREQ(text, "untouched");
        EXPECT_EQ(HidUsbOpenDevice(&device, 0, 0x23E7, 0, 0), KORVO_HID_FAILED);
        EXPECT_EQ(device, 0u);
        count = -1;
        EXPECT_EQ(HidUsbWrite(1, report, sizeof report, 0, &count, 10), KORVO_HID_FAILED);
        EXPECT_EQ(count, 0);
        count = -1;
        EXPECT_EQ(HidUsbRead(1, buffer, sizeof buffer, 0, &count, 10), KORVO_HID_FAILED);
        EXPECT_EQ(count, 0);
        EXPECT_EQ(buffer[0], 0x5A);
        EXPECT_EQ(HidUsbCloseDevice(1), KORVO_HID_FAILED);
    }

    const std::vector<std::string> lines = trace_test::TraceLinesAfter(0);
    ASSERT_EQ(lines.size(), 1u + 2 * 7) << "one line of why and one line per call";
    EXPECT_NE(lines[0].find(reason), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("every call fails"), std::string::npos) << lines[0];
    const std::vector<std::string> calls = trace_test::Calls(lines);
    ASSERT_EQ(calls.size(), 2u * 7);
    for (size_t i = 0; i < calls.size(); ++i) {
        const char* failure = i % 7 == 0 ? ") -> 0" : ") -> KORVO_HID_FAILED";
        EXPECT_NE(calls[i].find(failure), std::string::npos) << calls[i];
    }
}

}  // namespace

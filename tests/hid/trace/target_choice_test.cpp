// Which HID layer the trace layer forwards to, one setting per run of this
// program (its runner sets them, and picks the test with a filter):
//   DefaultTarget     KORVO_HID_TRACE_TARGET unset: the layer of the same
//                     name in the library folder, above the trace layer's
//   UnloadableTarget  KORVO_HID_TRACE_TARGET names a file that is missing,
//                     is no HID layer, or leads back to the trace layer;
//                     TRACE_TEST_REASON is what the one line of why says
//   ComingBackTarget  KORVO_HID_TRACE_TARGET names a layer that passes its
//                     calls back to the trace layer, by a way its file does
//                     not show
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "hid/KorvoUsbHid.h"
#include "platform/shared_module.h"
#include "trace_file.h"

namespace {

const bool kTraceFileSet = trace_test::UseOwnTraceFile();

TEST(DefaultTarget, IsTheHidLayerInTheLibraryFolder) {
    ASSERT_TRUE(kTraceFileSet);
    ASSERT_EQ(std::getenv("KORVO_HID_TRACE_TARGET"), nullptr) << "the runner leaves KORVO_HID_TRACE_TARGET unset";
    const int32_t traced = GetHidUsbDeviceCount(0x23E7, 0);

    // The same layer, loaded directly by this program.
    const std::string path = trace_test::FromThisProgram(TRACE_TEST_DEFAULT_TARGET);
    std::string error;
    const korvo_platform::ModuleHandle module = korvo_platform::LoadModule(path, error);
    ASSERT_NE(module, nullptr) << path << ": " << error;
    const auto count = reinterpret_cast<decltype(&GetHidUsbDeviceCount)>(
        korvo_platform::ModuleFunction(module, "GetHidUsbDeviceCount"));
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(traced, count(0x23E7, 0));

    // Forwarded, not refused: the one line is the call.
    const std::vector<std::string> lines = trace_test::TraceLinesAfter(0);
    EXPECT_EQ(trace_test::Calls(lines), std::vector<std::string>{"GetHidUsbDeviceCount(familyId=0x23E7, "
                                                                 "modelId=0x0000) -> " +
                                                                 std::to_string(traced)});
    EXPECT_EQ(lines.size(), 1u);
}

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

TEST(ComingBackTarget, EveryCallFailsOnceItComesBackAndTheTraceSaysSoOnce) {
    ASSERT_TRUE(kTraceFileSet);
    uint32_t device = 0;
    int32_t count = -1;
    uint8_t buffer[64] = {0x5A};
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(GetHidUsbDeviceCount(0x23E7, 0), 0);
        EXPECT_EQ(HidUsbOpenDevice(&device, 0, 0x23E7, 0, 0), KORVO_HID_FAILED);
        count = -1;
        EXPECT_EQ(HidUsbRead(1, buffer, sizeof buffer, 0, &count, 10), KORVO_HID_FAILED);
        EXPECT_EQ(count, 0);
        EXPECT_EQ(buffer[0], 0x5A);
    }

    // Each call twice, as it came back and as the host made it; one line of why.
    const std::vector<std::string> lines = trace_test::TraceLinesAfter(0);
    ASSERT_EQ(lines.size(), 1u + 2 * 2 * 3) << lines.size();
    EXPECT_NE(lines[0].find("a call came back into the trace layer"), std::string::npos) << lines[0];
    const std::vector<std::string> calls = trace_test::Calls(lines);
    ASSERT_EQ(calls.size(), 2u * 2 * 3);
    for (size_t i = 0; i < calls.size(); i += 2) EXPECT_EQ(calls[i], calls[i + 1]);
    EXPECT_EQ(calls[0], "GetHidUsbDeviceCount(familyId=0x23E7, modelId=0x0000) -> 0");
}

}  // namespace

// KorvoTLX8.dll over the Windows HID layer (SetupAPI, hid.dll) on Wine's own
// HID bus, which reads the guest's hidraw nodes: the readers are those that
// cases/10-windows-stack.sh plugs in before Wine starts. Each case prints
// its line for the rig's table of results (case_lines.h).
#include <gtest/gtest.h>

#include "case_lines.h"
#include "exchange_checks.h"
#include "library.h"

namespace kernel_cases {
namespace {

constexpr const char* kLoopbackReader = "VR-W1";
constexpr const char* kSilentReader = "VR-W2";

Opened OpenBySerial(const char* serialNumber) {
    int32_t index = -1;
    const int32_t code = Tlx8().GetIndex(serialNumber, &index);
    if (code != TLX8_OK) return Opened{code, 0};
    return Open(static_cast<uint32_t>(index));
}

TEST(WindowsStack, FiveBytesOutTheEchoBack) {
    const Opened opened = OpenBySerial(kLoopbackReader);
    ASSERT_EQ(opened.code, TLX8_OK);
    ExpectFiveByteEcho(opened.device);
    EXPECT_EQ(Tlx8().Close(opened.device), TLX8_OK);
}

TEST(WindowsStack, WriteGoesOutWhileAReadWaits) {
    const Opened opened = OpenBySerial(kLoopbackReader);
    ASSERT_EQ(opened.code, TLX8_OK);
    // Through Wine's HID bus a round trip takes 5 to 40 ms on the emulated
    // machine, at times some hundreds when its two processors are busy.
    ExpectWritesWhileReadsWait(opened.device, 3, 1000);
    EXPECT_EQ(Tlx8().Close(opened.device), TLX8_OK);
}

TEST(WindowsStack, SilentReaderTimesOut) {
    const Opened opened = OpenBySerial(kSilentReader);
    ASSERT_EQ(opened.code, TLX8_OK);
    ExpectTimeoutOfSilentReader(opened.device);
    EXPECT_EQ(Tlx8().Close(opened.device), TLX8_OK);
}

TEST(WindowsStack, CloseEndsAReadUnderWay) {
    const Opened opened = OpenBySerial(kSilentReader);
    ASSERT_EQ(opened.code, TLX8_OK);
    ExpectCloseEndsTheRead(opened.device);
}

}  // namespace
}  // namespace kernel_cases

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    kernel_cases::PrintCaseLines();
    return RUN_ALL_TESTS();
}

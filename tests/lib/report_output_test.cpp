/*
 * Checks opening, closing and writing through the tlx8 functions against the fake HID layer. A
 * test sets the status or count that the fake should return, makes the call, and compares the
 * result code with the arguments the fake recorded. Writes get the most attention: short data is
 * padded to a full report, and the HID layer's byte count is converted before the caller sees it.
 * The fake's state outlives a single test, hence the reset in the fixture.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "fake_hid.h"
#include "tlx8.h"

using fake_hid::Op;

namespace {

class ReportOutput : public ::testing::Test {
protected:
    void SetUp() override { fake_hid::Reset(); }
};

TEST_F(ReportOutput, OpenPassesTheCallersValuesWithTheFixedSelection) {
    uint32_t device = 0;
    EXPECT_EQ(tlx8Open(&device, 3), TLX8_OK);
    // The 7 is not set in this test; it is the handle the fake gives out after a reset.
    EXPECT_EQ(device, 7u);
    ASSERT_EQ(fake_hid::Calls().size(), 1u);
    const fake_hid::Call& call = fake_hid::Calls()[0];
    EXPECT_EQ(call.op, Op::Open);
    // The caller's own pointer goes down, so the HID layer stores the handle directly.
    EXPECT_EQ(call.devicePtr, &device);
    EXPECT_EQ(call.flags, 0u);
    // The family, the model and the flags are fixed by the library; the caller chooses only the
    // index.
    EXPECT_EQ(call.familyId, 0x23E7);
    EXPECT_EQ(call.modelId, 0);
    EXPECT_EQ(call.openIndex, 3u);
}

TEST_F(ReportOutput, OpenAndCloseTranslateTheHidStatus) {
    fake_hid::CurrentScript().openStatus = KORVO_HID_ACCESS_DENIED;
    fake_hid::CurrentScript().closeStatus = KORVO_HID_NOT_OPEN;
    uint32_t device = 0;
    EXPECT_EQ(tlx8Open(&device, 0), TLX8_ERR_ACCESS_DENIED);
    // The handle was never opened, yet it reaches the HID layer unchanged: the library leaves the
    // judgement to that layer and translates its answer.
    EXPECT_EQ(tlx8Close(0xDEADBEEF), TLX8_ERR_NO_DEVICE);
    EXPECT_EQ(fake_hid::Calls().back().op, Op::Close);
    EXPECT_EQ(fake_hid::Calls().back().device, 0xDEADBEEFu);
}

TEST_F(ReportOutput, WriteHandsOverTheZeroPaddedReport) {
    const uint8_t data[] = {0x02, 0x41, 0x42, 0x03, 0x5A};
    int32_t written = -1;
    EXPECT_EQ(tlx8Write(9, data, 5, &written, 250), TLX8_OK);
    EXPECT_EQ(written, 5);

    ASSERT_EQ(fake_hid::Calls().size(), 1u);
    const fake_hid::Call& call = fake_hid::Calls()[0];
    EXPECT_EQ(call.op, Op::Write);
    EXPECT_EQ(call.device, 9u);
    EXPECT_EQ(call.capacity, 64u);
    EXPECT_EQ(call.reportId, 0u);
    EXPECT_EQ(call.timeoutMs, 250u);
    // The count goes through a cell of the library's, which lets it be adjusted before it is
    // stored for the caller.
    ASSERT_NE(call.countPtr, nullptr);
    EXPECT_NE(call.countPtr, &written);  // a cell of the library's own
    std::vector<uint8_t> expected(64, 0);
    std::copy(data, data + 5, expected.begin());
    EXPECT_EQ(call.bytes, expected);
}

// Only a HID count of exactly 65 is replaced by the caller's length, so 5 bytes written with a
// count of 65 report 5. The neighbours 64 and 66, as well as 0 and -1, pass through unchanged.
TEST_F(ReportOutput, WholeReportCountBecomesTheCallersLength) {
    struct Case {
        uint32_t length;
        int32_t hidCount;
        int32_t written;
    };
    // Large enough for the longest case, 64 bytes.
    const uint8_t data[64] = {1};
    for (const Case c : {Case{64, 65, 64}, Case{5, 65, 5}, Case{0, 65, 0}, Case{5, 64, 64}, Case{5, 0, 0},
                         Case{5, 66, 66}, Case{64, -1, -1}}) {
        fake_hid::CurrentScript().writeCount = c.hidCount;
        int32_t written = -7;
        EXPECT_EQ(tlx8Write(1, data, c.length, &written, 0), TLX8_OK);
        EXPECT_EQ(written, c.written) << "length " << c.length << ", HID count " << c.hidCount;
    }
}

// The count is stored even though the call fails, and 3 is passed on as it is because it is not
// 65. The read error used here shows that translation does not depend on which operation failed.
TEST_F(ReportOutput, FailedWriteStillReportsTheHidCount) {
    fake_hid::CurrentScript().writeStatus = KORVO_HID_READ_FAILED;
    fake_hid::CurrentScript().writeCount = 3;
    const uint8_t data[4] = {};
    int32_t written = -1;
    EXPECT_EQ(tlx8Write(1, data, 4, &written, 0), TLX8_ERR_READ_FAILED);
    EXPECT_EQ(written, 3);
}

// With no location from the caller, the library must hand down null and not its own cell.
TEST_F(ReportOutput, AbsentCountLocationReachesTheHidLayerAsAbsent) {
    const uint8_t data[2] = {0xAA, 0xBB};
    EXPECT_EQ(tlx8Write(1, data, 2, nullptr, 0), TLX8_OK);
    EXPECT_EQ(fake_hid::Calls().at(0).countPtr, nullptr);
}

// An empty write still sends a report, 64 zeros long, and reads nothing from the null pointer.
TEST_F(ReportOutput, EmptyWriteSendsAZeroReportAndAcceptsNullData) {
    int32_t written = -1;
    EXPECT_EQ(tlx8Write(1, nullptr, 0, &written, 0), TLX8_OK);
    EXPECT_EQ(fake_hid::Calls().at(0).bytes, std::vector<uint8_t>(64, 0));
    EXPECT_EQ(written, 0);
}

TEST_F(ReportOutput, RefusedWritesSendNothingAndLeaveTheCountAlone) {
    const uint8_t data[65] = {};
    int32_t written = -1;
    EXPECT_EQ(tlx8Write(1, data, 65, &written, 0), TLX8_ERR_INVALID_ARGUMENT);
    // A huge length would slip through a check that treats it as signed or adds to it. The array
    // has only 65 bytes, so the refusal must come before any copy.
    EXPECT_EQ(tlx8Write(1, data, 0xFFFFFFFF, &written, 0), TLX8_ERR_INVALID_ARGUMENT);
    EXPECT_EQ(tlx8Write(1, nullptr, 1, &written, 0), TLX8_ERR_INVALID_ARGUMENT);
    EXPECT_EQ(written, -1);
    EXPECT_TRUE(fake_hid::Calls().empty());
}

}  // namespace

/*
 * Checks how a 64-byte HID report becomes the frame that tlx8Read hands to its caller. The cutting
 * rule is tested first on ExtractFrame alone, with a table of named reports and then against a
 * plain byte-by-byte reading of the same rule. The tlx8Read tests then script the fake HID layer
 * through Deliver, make the read, and compare the result code, the caller's buffer and the
 * recorded call. The script and the call list are shared state outside the fixture, so the fixture
 * resets them before a test starts.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "fake_hid.h"
#include "report_input.h"
#include "tlx8.h"

using fake_hid::Op;
using Bytes = std::vector<uint8_t>;

namespace {

// A 64-byte report that starts with `head` and is zero after it.
Bytes Report(Bytes head) {
    // Report({}) gives 64 zeros; a head longer than 64 bytes would be shortened to 64.
    head.resize(64, 0);
    return head;
}

// One row of the cutting table. When cut is false the length field is not compared, because the
// test then expects its own start value to be left in place.
struct FrameCase {
    const char* name;
    Bytes report;
    bool cut;
    uint32_t length;
};

// The list is built on the first call and kept in a static, so the returned reference stays valid
// for the rest of the run.
const std::vector<FrameCase>& FrameCases() {
    static const std::vector<FrameCase> cases = [] {
        // The filler 0x11 is neither zero nor 0x03, so only the byte placed at 62 can decide the
        // length: 62 + 2 = 64, the largest that fits.
        Bytes endAt62(64, 0x11);
        endAt62[62] = 0x03;
        // An end byte at 63 would need 63 + 2 = 65 bytes, one more than a report holds.
        Bytes endAt63(64, 0x11);
        endAt63[63] = 0x03;
        Bytes noZero(64, 0x41);
        Bytes zeroAtEnd(64, 0x41);
        // With no 0x03 present the text rule applies, and the zero at 63 gives a length of 63.
        zeroAtEnd[63] = 0;
        // Lengths follow from the last 0x03 after position zero: in LastEndByteCounts it is at 3,
        // so 3 + 2 = 5, and in LaterEndByteStretchesTheFrame it is at 6, so 8, zeros in between
        // included. Without such a byte the first zero decides, which is why a leading zero gives
        // 0 in one row and has no effect in ZeroFirstByteDoesNotStopTheSearch.
        return std::vector<FrameCase>{
            {"EndByteAndOneMore", Report({0x02, 0x41, 0x42, 0x03, 0x5A}), true, 5},
            {"LastEndByteCounts", Report({0x02, 0x03, 0x41, 0x03, 0x7F}), true, 5},
            {"EndByteFollowedByEndByte", Report({0x02, 0x41, 0x03, 0x03}), true, 5},
            {"TextWithoutEndByte", Report({0x41, 0x42, 0x43}), true, 3},
            {"EndByteAtPositionZeroIsText", Report({0x03, 0x41, 0x42}), true, 3},
            {"AllZero", Report({}), true, 0},
            {"ZeroFirstByteDoesNotStopTheSearch", Report({0x00, 0x03}), true, 3},
            {"ZeroFirstByteWithoutEndByte", Report({0x00, 0x41, 0x42}), true, 0},
            {"LaterEndByteStretchesTheFrame", Report({0x02, 0x41, 0x03, 0x5A, 0x00, 0x00, 0x03, 0x00}), true, 8},
            {"EndByteAt62FillsTheReport", endAt62, true, 64},
            {"EndByteAt63CannotBeCut", endAt63, false, 0},
            {"NoEndByteAndNoZeroCannotBeCut", noZero, false, 0},
            {"TextUpToTheLastByte", zeroAtEnd, true, 63},
        };
    }();
    return cases;
}

class ExtractFrameTest : public ::testing::TestWithParam<FrameCase> {};

TEST_P(ExtractFrameTest, CutsTheFrame) {
    const FrameCase& c = GetParam();
    uint8_t report[64];
    std::copy(c.report.begin(), c.report.end(), report);
    // 999 lies outside 0 to 64, so a refused cut that still wrote a length would show.
    uint32_t length = 999;
    EXPECT_EQ(tlx8::ExtractFrame(report, length), c.cut);
    EXPECT_EQ(length, c.cut ? c.length : 999u);
}

// The row's name becomes part of the test name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Frames, ExtractFrameTest, ::testing::ValuesIn(FrameCases()),
                         [](const ::testing::TestParamInfo<FrameCase>& info) { return std::string(info.param.name); });

// The rule read byte by byte: the last 0x03 at positions 1 to 63 and one
// byte more, or else the text up to the first zero; -1 when neither fits.
int ByteByByteFrame(const uint8_t (&report)[64]) {
    // Going down from 63 makes the first hit the last end byte. Stopping at 1 leaves a 0x03 at
    // position zero to count as text.
    for (int i = 63; i >= 1; --i) {
        // An end byte at 63 ends the search with -1 at once; an earlier zero does not rescue the
        // report through the text rule.
        if (report[i] == 0x03) return i == 63 ? -1 : i + 2;
    }
    for (int i = 0; i < 64; ++i) {
        if (report[i] == 0) return i;
    }
    return -1;
}

::testing::AssertionResult SameFrame(const uint8_t (&report)[64]) {
    // The expected value comes from the slow reading, so callers can plant bytes freely without
    // working out a length. The length is compared only when a cut was made.
    uint32_t length = 999;
    const int expected = ByteByByteFrame(report);
    const bool cut = tlx8::ExtractFrame(report, length);
    if (cut == (expected >= 0) && (!cut || length == static_cast<uint32_t>(expected))) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "expected " << expected << ", got " << (cut ? int(length) : -1) << " for "
                                         << ::testing::PrintToString(Bytes(report, report + 64));
}

// The bytes next to 0x00 and 0x03 in value, and with the top bit set, which
// a scan of several bytes at once could mistake for them.
const uint8_t kNearBytes[] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x7F, 0x80, 0x81, 0x83, 0xFC, 0xFE, 0xFF};

TEST(ExtractFrameScan, FindsAnEndByteOrAZeroAtEveryPositionAmongEveryNearByte) {
    for (const uint8_t background : kNearBytes) {
        // A background of 0x00 or 0x03 would itself be a hit at other positions and hide whether
        // the planted byte was found.
        if (background == 0x00 || background == 0x03) continue;
        for (const uint8_t found : {uint8_t{0x00}, uint8_t{0x03}}) {
            for (int position = 0; position < 64; ++position) {
                for (const uint8_t neighbour : kNearBytes) {
                    uint8_t report[64];
                    std::fill(std::begin(report), std::end(report), background);
                    report[position] = found;
                    // The first check has the neighbour on the left only, the second on both
                    // sides. The neighbour may be a hit too: with 0x00 planted at 10 and 0x03
                    // around it, the expected length goes from 9 + 2 = 11 to 11 + 2 = 13.
                    if (position > 0) report[position - 1] = neighbour;
                    ASSERT_TRUE(SameFrame(report));
                    if (position < 63) {
                        report[position + 1] = neighbour;
                        ASSERT_TRUE(SameFrame(report));
                    }
                }
            }
        }
    }
}

TEST(ExtractFrameScan, AgreesWithAByteByByteReadingOnRandomReports) {
    // The fixed seed makes a failing round repeat on the same standard library.
    std::mt19937 random(20240601);
    // Both bounds are inclusive and the elements are one byte wide, so this picks an index from 0
    // to 11.
    std::uniform_int_distribution<size_t> pick(0, sizeof kNearBytes - 1);
    std::uniform_int_distribution<int> share(0, 64);
    for (int round = 0; round < 20000; ++round) {
        // From mostly one near byte to every byte a near byte, and otherwise ordinary bytes.
        const int nearShare = share(random);
        uint8_t report[64];
        for (uint8_t& byte : report) {
            // A byte is a near byte with chance nearShare / 65, so a share of 0 gives none. The
            // others fall in 0x41 to 0x4C and can be neither a zero nor an end byte.
            byte = share(random) < nearShare ? kNearBytes[pick(random)] : static_cast<uint8_t>(0x41 + pick(random));
        }
        ASSERT_TRUE(SameFrame(report));
    }
}

class ReportInput : public ::testing::Test {
protected:
    // Several tests require exactly one recorded call or none, which holds only if calls from
    // earlier tests are gone.
    void SetUp() override { fake_hid::Reset(); }

    // Sets what the next read will find. The count is scripted apart from the bytes, so a test can
    // tell the HID layer's count from the frame length; the read status is left as it was.
    static void Deliver(const Bytes& report, int32_t count = 64) {
        fake_hid::CurrentScript().readBytes = report;
        fake_hid::CurrentScript().readCount = count;
    }
};

TEST_F(ReportInput, PassesTheCallersValuesToTheHidRead) {
    Deliver(Report({0x02, 0x41, 0x42, 0x03, 0x5A}));
    uint8_t data[64];
    int32_t received = -1;
    EXPECT_EQ(tlx8Read(4, data, 64, &received, 500), TLX8_OK);

    // This must be an ASSERT, since the next statement indexes the first call.
    ASSERT_EQ(fake_hid::Calls().size(), 1u);
    const fake_hid::Call& call = fake_hid::Calls()[0];
    EXPECT_EQ(call.op, Op::Read);
    EXPECT_EQ(call.device, 4u);
    EXPECT_EQ(call.capacity, 64u);
    EXPECT_EQ(call.reportId, 0u);
    EXPECT_EQ(call.countPtr, &received);  // the caller's own location
    EXPECT_EQ(call.timeoutMs, 500u);
    EXPECT_NE(call.buffer, data);  // a buffer of the library's own
}

// The end byte at 3 gives 5 bytes, so the 0x77 further on stays out. The 0xEE filling shows which
// bytes were written, and received must be 5, not the 64 that the HID layer reported.
TEST_F(ReportInput, CopiesOnlyTheFrame) {
    Deliver(Report({0x02, 0x41, 0x42, 0x03, 0x5A, 0x00, 0x77}));
    uint8_t data[64];
    std::fill(std::begin(data), std::end(data), 0xEE);
    int32_t received = -1;
    EXPECT_EQ(tlx8Read(1, data, 64, &received, 0), TLX8_OK);
    EXPECT_EQ(received, 5);
    EXPECT_EQ(Bytes(data, data + 5), (Bytes{0x02, 0x41, 0x42, 0x03, 0x5A}));
    EXPECT_EQ(Bytes(data + 5, data + 64), Bytes(59, 0xEE));
}

// A zero first byte without an end byte is a successful read of length 0, not an error, and the
// scripted count of 64 is replaced by 0.
TEST_F(ReportInput, EmptyFrameCopiesNothing) {
    Deliver(Report({}));
    uint8_t data[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    int32_t received = -1;
    EXPECT_EQ(tlx8Read(1, data, 4, &received, 0), TLX8_OK);
    EXPECT_EQ(received, 0);
    EXPECT_EQ(Bytes(data, data + 4), Bytes(4, 0xEE));
}

TEST_F(ReportInput, FrameLongerThanTheCallersLengthIsCutToIt) {
    // The HID layer was asked for 4 bytes but fills the library's whole
    // buffer; the frame (6 bytes) must still not spill past `length`.
    Deliver(Report({0x02, 0x41, 0x42, 0x03, 0x5A, 0x66}), 4);
    uint8_t data[8];
    std::fill(std::begin(data), std::end(data), 0xEE);
    int32_t received = -1;
    EXPECT_EQ(tlx8Read(1, data, 4, &received, 0), TLX8_OK);
    EXPECT_EQ(fake_hid::Calls().at(0).capacity, 4u);
    // The last 0x03 is at position 3, so the cut gives 3 + 2 = 5 bytes and the caller's length
    // brings that down to 4. The count reports the bytes copied, not the frame's full length.
    EXPECT_EQ(received, 4);
    EXPECT_EQ(Bytes(data, data + 8), (Bytes{0x02, 0x41, 0x42, 0x03, 0xEE, 0xEE, 0xEE, 0xEE}));
}

// The end byte at 2 makes a frame of 4 bytes, the padding zero included. The caller's length of 3
// limits both the copy and the count.
TEST_F(ReportInput, FinalEndByteTakesInTheZeroAfterIt) {
    Deliver(Report({0x02, 0x41, 0x03}), 3);
    uint8_t data[8];
    std::fill(std::begin(data), std::end(data), 0xEE);
    int32_t received = -1;
    EXPECT_EQ(tlx8Read(1, data, 3, &received, 0), TLX8_OK);
    EXPECT_EQ(received, 3);
    EXPECT_EQ(data[3], 0xEE);
}

// The frame length must not depend on the caller's count location, because null is passed on to
// the HID layer as it is.
TEST_F(ReportInput, AbsentCountLocationStillCopiesTheFrame) {
    Deliver(Report({0x41, 0x42}));
    uint8_t data[64] = {};
    EXPECT_EQ(tlx8Read(1, data, 64, nullptr, 0), TLX8_OK);
    EXPECT_EQ(fake_hid::Calls().at(0).countPtr, nullptr);
    EXPECT_EQ(data[0], 0x41);
    EXPECT_EQ(data[1], 0x42);
}

// Two ways to fail are covered: an error status from the HID layer, and a good status with a
// report that cannot be cut. The reports paired with an error status could be cut to one byte, so
// the status alone must prevent the copy.
TEST_F(ReportInput, FailuresCopyNothing) {
    struct Case {
        HidStatus status;
        Bytes report;
        int32_t result;
    };
    Bytes endAt63(64, 0x11);
    endAt63[63] = 0x03;
    const Case cases[] = {
        {KORVO_HID_INVALID_ARGUMENT, Report({0x41}), TLX8_ERR_INVALID_ARGUMENT},
        {KORVO_HID_TIMEOUT, Report({0x41}), TLX8_ERR_TIMEOUT},
        {KORVO_HID_DEVICE_GONE, Report({0x41}), TLX8_ERR_NO_DEVICE},
        {KORVO_HID_OK, endAt63, TLX8_ERR_FAILED},
        {KORVO_HID_OK, Bytes(64, 0x41), TLX8_ERR_FAILED},
    };
    for (const Case& c : cases) {
        Deliver(c.report, 17);
        // Deliver does not touch the status, so it is set for every case, the KORVO_HID_OK ones
        // included, or the previous error would carry over.
        fake_hid::CurrentScript().readStatus = c.status;
        uint8_t data[64];
        std::fill(std::begin(data), std::end(data), 0xEE);
        int32_t received = -1;
        EXPECT_EQ(tlx8Read(1, data, 64, &received, 0), c.result) << "HID status " << c.status;
        EXPECT_EQ(Bytes(data, data + 64), Bytes(64, 0xEE));
        // The HID layer wrote 17 straight into the caller's location, and only a successful cut
        // replaces it.
        EXPECT_EQ(received, 17) << "keeps the HID layer's count";
    }
}

// Arguments are checked before the HID layer is called, so the count keeps its -1. 65 is the first
// length over a report, and null data is refused once the length is above zero.
TEST_F(ReportInput, RefusedReadsTouchNothing) {
    uint8_t data[65] = {};
    int32_t received = -1;
    EXPECT_EQ(tlx8Read(1, data, 65, &received, 0), TLX8_ERR_INVALID_ARGUMENT);
    EXPECT_EQ(tlx8Read(1, nullptr, 1, &received, 0), TLX8_ERR_INVALID_ARGUMENT);
    EXPECT_EQ(received, -1);
    EXPECT_TRUE(fake_hid::Calls().empty());
}

// Null is accepted here because nothing is to be copied: the two-byte frame is limited to the
// length of 0.
TEST_F(ReportInput, ZeroLengthReadWithNullDataIsAllowed) {
    Deliver(Report({0x41, 0x42}), 0);
    int32_t received = -1;
    EXPECT_EQ(tlx8Read(1, nullptr, 0, &received, 0), TLX8_OK);
    EXPECT_EQ(received, 0);
}

}  // namespace

// Reports to and from readers through hidraw: writes, reads, timeouts, a
// read and a write at once, and closing.
#include "exchange_checks.h"

#include <gtest/gtest.h>

#include "library.h"
#include "virtual_readers.h"

namespace kernel_cases {
namespace {

TEST(Exchange, FiveBytesOutTheEchoBackThenCloseTwice) {
    VirtualReaders readers({"VR-ECHO"});
    const Opened opened = Open(0);
    ASSERT_EQ(opened.code, TLX8_OK);
    EXPECT_NE(opened.device, 0u);

    ExpectFiveByteEcho(opened.device);
    EXPECT_EQ(Tlx8().Close(opened.device), TLX8_OK);
    EXPECT_EQ(Tlx8().Close(opened.device), TLX8_ERR_NO_DEVICE) << "closed already";
}

TEST(Exchange, WholeReportBothWays) {
    VirtualReaders readers({"VR-FULL"});
    const Opened opened = Open(0);
    ASSERT_EQ(opened.code, TLX8_OK);

    // 64 bytes whose last 0x03 stands at 62: the frame is all 64 of them.
    Bytes full(TLX8_REPORT_SIZE, 0x41);
    full[62] = 0x03;
    const Written written = Write(opened.device, full);
    EXPECT_EQ(written.code, TLX8_OK);
    EXPECT_EQ(written.written, 64);
    const Received echo = Read(opened.device, 1000);
    EXPECT_EQ(echo.code, TLX8_OK);
    EXPECT_EQ(echo.frame, full);

    // With the 0x03 at 63 no frame can be cut.
    full[62] = 0x41;
    full[63] = 0x03;
    EXPECT_EQ(Write(opened.device, full).code, TLX8_OK);
    EXPECT_EQ(Read(opened.device, 1000).code, TLX8_ERR_FAILED);

    int32_t untouched = 77;
    const Bytes tooLong(TLX8_REPORT_SIZE + 1, 0x41);
    EXPECT_EQ(Tlx8().Write(opened.device, tooLong.data(), 65, &untouched, 1000), TLX8_ERR_INVALID_ARGUMENT);
    EXPECT_EQ(untouched, 77);
    EXPECT_EQ(Tlx8().Close(opened.device), TLX8_OK);
}

TEST(Exchange, FixedReply) {
    VirtualReaders readers({"VR-REPLY,reply=02 4F 4B 03 00"});
    const Opened opened = Open(0);
    ASSERT_EQ(opened.code, TLX8_OK);
    for (int i = 0; i < 2; ++i) {  // the same answer to every report
        EXPECT_EQ(Write(opened.device, {0x01, static_cast<uint8_t>(i)}).code, TLX8_OK);
        const Received reply = Read(opened.device, 1000);
        EXPECT_EQ(reply.code, TLX8_OK);
        EXPECT_EQ(reply.frame, (Bytes{0x02, 0x4F, 0x4B, 0x03, 0x00}));
    }
    EXPECT_EQ(Tlx8().Close(opened.device), TLX8_OK);
}

TEST(Exchange, CardFramesComeUnasked) {
    VirtualReaders readers({"VR-CARD,card=02 43 41 52 44 03 00,every=100"});
    const Opened opened = Open(0);
    ASSERT_EQ(opened.code, TLX8_OK);
    const Received first = Read(opened.device, 1000);
    EXPECT_EQ(first.code, TLX8_OK);
    EXPECT_EQ(first.frame, (Bytes{0x02, 0x43, 0x41, 0x52, 0x44, 0x03, 0x00}));
    const Received second = Read(opened.device, 1000);
    EXPECT_EQ(second.code, TLX8_OK);
    EXPECT_EQ(second.frame, first.frame);
    // One interval apart, give or take the emulated machine's pace.
    EXPECT_GE(MsBetween(first.end, second.end), 50);
    EXPECT_EQ(Tlx8().Close(opened.device), TLX8_OK);
    Detail("every 100 ms; the second frame " + std::to_string(MsBetween(first.end, second.end)) +
           " ms after the first");
}

TEST(Exchange, SilentReaderTimesOut) {
    VirtualReaders readers({"VR-SILENT,silent"});
    const Opened opened = Open(0);
    ASSERT_EQ(opened.code, TLX8_OK);
    ExpectTimeoutOfSilentReader(opened.device);
    EXPECT_EQ(Tlx8().Close(opened.device), TLX8_OK);
}

TEST(Exchange, WriteGoesOutWhileAReadWaits) {
    VirtualReaders readers({"VR-DUPLEX"});
    const Opened opened = Open(0);
    ASSERT_EQ(opened.code, TLX8_OK);

    // Through hidraw a write and its echo take well under a millisecond, even emulated.
    ExpectWritesWhileReadsWait(opened.device, 10, 100);
    EXPECT_EQ(Tlx8().Close(opened.device), TLX8_OK);
}

TEST(Exchange, CloseEndsAReadUnderWay) {
    VirtualReaders readers({"VR-CLOSE,silent"});
    const Opened opened = Open(0);
    ASSERT_EQ(opened.code, TLX8_OK);
    ExpectCloseEndsTheRead(opened.device);
}

TEST(Exchange, ClosedValueNamesNoReader) {
    VirtualReaders readers({"VR-FIRST", "VR-SECOND,reply=02 42 03 00"});
    const Opened first = Open(0);
    ASSERT_EQ(first.code, TLX8_OK);
    EXPECT_EQ(Tlx8().Close(first.device), TLX8_OK);
    const Opened second = Open(1);
    ASSERT_EQ(second.code, TLX8_OK);

    // A host that still holds the closed value must not reach the reader opened since.
    EXPECT_NE(second.device, first.device) << "the closed value was given out again";
    EXPECT_EQ(Write(first.device, kFiveByteFrame).code, TLX8_ERR_NO_DEVICE);
    EXPECT_EQ(Read(first.device, 100).code, TLX8_ERR_NO_DEVICE);

    // Opening and closing many times over leaves nothing behind.
    for (int i = 0; i < 40; ++i) {
        const Opened again = Open(0);
        ASSERT_EQ(again.code, TLX8_OK) << "open number " << i;
        ASSERT_EQ(Write(again.device, kFiveByteFrame).code, TLX8_OK);
        ASSERT_EQ(Read(again.device, 1000).frame, kFiveByteFrame);
        ASSERT_EQ(Tlx8().Close(again.device), TLX8_OK);
    }
    EXPECT_EQ(Write(second.device, kFiveByteFrame).code, TLX8_OK);
    EXPECT_EQ(Read(second.device, 1000).frame, (Bytes{0x02, 0x42, 0x03, 0x00}));
    EXPECT_EQ(Tlx8().Close(second.device), TLX8_OK);
    Detail("values " + std::to_string(first.device) + " then " + std::to_string(second.device));
}

}  // namespace
}  // namespace kernel_cases

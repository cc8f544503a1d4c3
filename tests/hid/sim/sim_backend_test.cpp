/*
 * Runs the HID layer's functions on simulated readers, and checks the parser of their description
 * on its own. The readers come from an environment variable, are ordered by path and are selected
 * by vendor, product and index. Opening one gives a handle; a report written to it comes back from
 * a later read, until the close ends the handle and any read waiting on it. Reader list and open
 * handles are shared by the whole process, so each test closes what it opened: a handle left open
 * would lower the number that the test of the open limit can reach.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "canary.h"
#include "hid/KorvoUsbHid.h"
#include "hid/common/device_selection.h"
#include "hid/sim/sim_readers.h"

namespace {

// Vendor id under which the simulated readers are found. The selection tests pair it with product
// 0, which matches every product.
constexpr uint16_t kFamily = 0x23E7;

// The simulated readers read their set once; set it before any test runs.
const bool kReadersSet = [] {
#ifdef _WIN32
    _putenv_s("KORVO_HID_SIM_READERS", "A1,Alpha;B2,Beta,9;C3");
#else
    // The last argument replaces a value already in the environment, so the counts expected below
    // do not depend on where the tests are started. _putenv_s replaces it without being asked.
    setenv("KORVO_HID_SIM_READERS", "A1,Alpha;B2,Beta,9;C3", 1);
#endif
    return true;
}();

// Six entries go in and three readers come out. ",skipped" has no serial number, "zz" is not
// hexadecimal and "10000" has five digits, so each of these is dropped alone and S3 is still read
// after the first of them. S2 names only a serial number and gets the default product id and some
// product text. "abc" is read as hexadecimal without a prefix, giving 0x0ABC.
TEST(SimReaders, ParsesTheReaderList) {
    const auto readers = korvo_hid::ParseSimReaders("S1,Prod One,0x0010;S2;,skipped;S3,,abc;S4,x,zz;S5,y,10000");
    ASSERT_EQ(readers.size(), 3u);
    EXPECT_EQ(readers[0].serialNumber, L"S1");
    EXPECT_EQ(readers[0].product, L"Prod One");
    EXPECT_EQ(readers[0].productId, 0x0010);
    EXPECT_EQ(readers[1].serialNumber, L"S2");
    EXPECT_EQ(readers[1].productId, korvo_hid::kSimDefaultProductId);
    EXPECT_FALSE(readers[1].product.empty());
    EXPECT_EQ(readers[2].productId, 0x0ABC);
    EXPECT_LT(readers[0].path, readers[1].path);
    EXPECT_TRUE(korvo_hid::ParseSimReaders("").empty());
}

// Readers are selected in path order, and in text order "10" comes before "9". The paths must keep
// the list's order even where positions gain a digit: 10 readers end at position 9, 11 readers at
// position 10. Serial numbers S0, S1 and so on record the original position.
TEST(SimReaders, PathsOrderAsTheListForAnyNumberOfReaders) {
    // Around each count whose last position needs another digit.
    for (const size_t count : {1u, 2u, 10u, 11u, 100u, 101u, 1000u, 1001u, 9001u, 10001u}) {
        // The text ends with a semicolon, so the size check also shows that an empty last entry
        // adds no reader.
        std::string description;
        for (size_t i = 0; i < count; ++i) description += "S" + std::to_string(i) + ";";
        const auto readers = korvo_hid::ParseSimReaders(description);
        ASSERT_EQ(readers.size(), count);
        const auto sorted = korvo_hid::SortedByPath(readers, tlx8::DEVICE_FAMILY_ID);
        // Counted first and checked once, so a wrong order among 10001 readers gives one message
        // instead of thousands.
        size_t misplaced = 0;
        for (size_t i = 0; i < count; ++i) {
            if (sorted[i].serialNumber != L"S" + std::to_wstring(i)) ++misplaced;
        }
        EXPECT_EQ(misplaced, 0u) << count << " readers";
        // In a sorted list equal paths stand side by side, so comparing neighbours is enough to
        // find a duplicate.
        EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end(),
                                     [](const auto& a, const auto& b) { return a.path == b.path; }),
                  sorted.end())
            << count << " readers";
    }
}

// An expected value of -1 marks a text that must be refused. One to four digits are taken, with or
// without 0x, so "0009" passes and "00009" does not, although both are 9. Blanks and signs in
// front are listed because strtoul would accept them. The last case gives its length of 2
// explicitly, since a string built from the bare literal would end at its leading null byte.
TEST(SimReaders, ProductIdIsHexDigitsAndNothingElse) {
    const std::vector<std::pair<std::string, int>> cases = {
        {"0", 0},
        {"FFFF", 0xFFFF},
        {"0xffff", 0xFFFF},
        {"0009", 9},
        {"0x0009", 9},
        {"00009", -1},
        {"0x00009", -1},
        {"10000", -1},
        {"0x", -1},
        {" 9", -1},
        {"+9", -1},
        {"-0", -1},
        {"9 ", -1},
        {"9\nX", -1},
        {std::string("\0"
                     "9",
                     2),
         -1},
    };
    for (const auto& [pid, expected] : cases) {
        const auto readers = korvo_hid::ParseSimReaders("S,P," + pid);
        if (expected < 0) {
            EXPECT_TRUE(readers.empty()) << "'" << pid << "' was taken";
        } else {
            ASSERT_EQ(readers.size(), 1u) << "'" << pid << "' was refused";
            EXPECT_EQ(readers[0].productId, expected) << pid;
        }
    }
}

// A1 and C3 name no product id and take the default, while B2 has 9. That makes 3 readers for
// product 0, which matches any, 1 for product 9 and 2 for the default.
TEST(SimHid, CountsTheSelection) {
    ASSERT_TRUE(kReadersSet);
    EXPECT_EQ(GetHidUsbDeviceCount(kFamily, 0), 3);
    EXPECT_EQ(GetHidUsbDeviceCount(kFamily, 9), 1);
    EXPECT_EQ(GetHidUsbDeviceCount(kFamily, korvo_hid::kSimDefaultProductId), 2);
    EXPECT_EQ(GetHidUsbDeviceCount(kFamily, 0x0777), 0);
    EXPECT_EQ(GetHidUsbDeviceCount(0x1234, 0), 0);
}

// The index counts within the selection, not within the whole list: index 1 is B2 among all
// readers, but C3 among those with the default product, where B2 drops out.
TEST(SimHid, TextsByIndexWithinTheSelection) {
    CanaryBuffer<127> text("");
    EXPECT_EQ(GetHidUsbDeviceSerialNumber(1, kFamily, 0, text.data(), 126), KORVO_HID_OK);
    EXPECT_EQ(text.text(), "B2");
    EXPECT_EQ(GetHidUsbDeviceSerialNumber(1, kFamily, korvo_hid::kSimDefaultProductId, text.data(), 126), KORVO_HID_OK);
    EXPECT_EQ(text.text(), "C3");
    EXPECT_EQ(GetHidUsbDeviceProduct(0, kFamily, 9, text.data(), 126), KORVO_HID_OK);
    EXPECT_EQ(text.text(), "Beta");
    // Three bytes hold two characters and the terminator, so "Alpha" is cut to "Al". The text
    // stays terminated and the status tells that it is incomplete.
    EXPECT_EQ(GetHidUsbDeviceProduct(0, kFamily, 0, text.data(), 3), KORVO_HID_BUFFER_TOO_SMALL);
    EXPECT_EQ(text.text(), "Al");

    // 3 is one past the last reader. A negative index must be refused too, not used to reach in
    // front of the list.
    for (const int32_t index : {3, -1, 0x7FFFFFFF}) {
        EXPECT_EQ(GetHidUsbDeviceSerialNumber(index, kFamily, 0, text.data(), 126), KORVO_HID_NO_DEVICE) << index;
    }
    EXPECT_EQ(GetHidUsbDeviceSerialNumber(0, kFamily, 0, nullptr, 126), KORVO_HID_INVALID_ARGUMENT);
    EXPECT_EQ(GetHidUsbDeviceSerialNumber(0, kFamily, 0, text.data(), 0), KORVO_HID_INVALID_ARGUMENT);
}

// Index 3 is one past the last of the three readers, and vendor 0x1234 selects none. No refused
// open may store a handle, so device is still 0 at the end.
TEST(SimHid, OpenRefusesBadArguments) {
    uint32_t device = 0;
    EXPECT_EQ(HidUsbOpenDevice(nullptr, 0, kFamily, 0, 0), KORVO_HID_INVALID_ARGUMENT);
    EXPECT_EQ(HidUsbOpenDevice(&device, 1, kFamily, 0, 0), KORVO_HID_INVALID_ARGUMENT);
    EXPECT_EQ(HidUsbOpenDevice(&device, 0, kFamily, 0, 3), KORVO_HID_NO_DEVICE);
    EXPECT_EQ(HidUsbOpenDevice(&device, 0, 0x1234, 0, 0), KORVO_HID_NO_DEVICE);
    EXPECT_EQ(device, 0u);
}

// Opens the first reader anew for each test. If the open fails, the ASSERT makes gtest skip the
// test body but still run TearDown(), which then closes handle 0 and is merely refused.
class OpenReader : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(HidUsbOpenDevice(&device_, 0, kFamily, 0, 0), KORVO_HID_OK); }
    void TearDown() override { HidUsbCloseDevice(device_); }
    uint32_t device_ = 0;
};

// The two counts differ on purpose: the write's 65 includes the report id byte, and the read's 64
// is the report without it.
TEST_F(OpenReader, EchoesEachReportAsTheNextInputReport) {
    uint8_t report[64];
    for (int i = 0; i < 64; ++i) report[i] = static_cast<uint8_t>(i + 1);
    int32_t count = 0;
    EXPECT_EQ(HidUsbWrite(device_, report, 64, 0, &count, 100), KORVO_HID_OK);
    EXPECT_EQ(count, 65);

    uint8_t input[64] = {};
    EXPECT_EQ(HidUsbRead(device_, input, 64, 0, &count, 100), KORVO_HID_OK);
    EXPECT_EQ(count, 64);
    EXPECT_EQ(std::vector<uint8_t>(input, input + 64), std::vector<uint8_t>(report, report + 64));
}

TEST_F(OpenReader, ShortReadTakesThePrefixOfTheReport) {
    const uint8_t report[64] = {0xA1, 0xA2, 0xA3};
    ASSERT_EQ(HidUsbWrite(device_, report, 64, 0, nullptr, 100), KORVO_HID_OK);
    // The fourth byte lies past the requested length of 3 and must keep its 0xEE.
    uint8_t input[4] = {0, 0, 0, 0xEE};
    int32_t count = 0;
    EXPECT_EQ(HidUsbRead(device_, input, 3, 0, &count, 100), KORVO_HID_OK);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(std::vector<uint8_t>(input, input + 4), (std::vector<uint8_t>{0xA1, 0xA2, 0xA3, 0xEE}));
}

TEST_F(OpenReader, ReadWithNothingPendingTimesOut) {
    uint8_t input[64];
    int32_t count = -1;
    EXPECT_EQ(HidUsbRead(device_, input, 64, 0, &count, 5), KORVO_HID_TIMEOUT);
    EXPECT_EQ(count, 0);
}

// The array has 65 bytes so that even the call with length 65 names memory that exists. A report
// has at most 64 bytes, and 256 is the first id that does not fit in the single id byte. A refused
// write still sets count, from -1 to 0.
TEST_F(OpenReader, RefusesBadReportArguments) {
    const uint8_t report[65] = {};
    int32_t count = -1;
    EXPECT_EQ(HidUsbWrite(device_, nullptr, 64, 0, &count, 0), KORVO_HID_INVALID_ARGUMENT);
    EXPECT_EQ(HidUsbWrite(device_, report, 65, 0, &count, 0), KORVO_HID_INVALID_ARGUMENT);
    EXPECT_EQ(HidUsbWrite(device_, report, 64, 256, &count, 0), KORVO_HID_INVALID_ARGUMENT);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(HidUsbRead(device_, nullptr, 64, 0, &count, 0), KORVO_HID_INVALID_ARGUMENT);
}

// Whether the one report written before a call is still there after it.
bool ReportStillPending(uint32_t device) {
    uint8_t input[64];
    int32_t count = 0;
    return HidUsbRead(device, input, 64, 0, &count, 0) == KORVO_HID_OK;
}

// A length of 0 discards the next report: the read succeeds with count 0, with or without a
// buffer. A null buffer with length 1 is refused before anything is taken, so that report is still
// pending. Each round starts with an empty reader, because ReportStillPending() removes whatever
// the read left.
TEST_F(OpenReader, AReadOfLengthZeroTakesAReportAndNeedsNoBuffer) {
    struct Case {
        const char* name;
        bool buffer;  // else null
        uint32_t length;
        HidStatus expected;
        int32_t expectedCount;
    };
    const Case cases[] = {
        {"null buffer, length 0", false, 0, KORVO_HID_OK, 0},
        {"null buffer, length 1", false, 1, KORVO_HID_INVALID_ARGUMENT, 0},
        {"buffer, length 0", true, 0, KORVO_HID_OK, 0},
        {"buffer, length 1", true, 1, KORVO_HID_OK, 1},
    };
    const uint8_t report[64] = {0xA1, 0xA2};
    for (const Case& c : cases) {
        ASSERT_EQ(HidUsbWrite(device_, report, 64, 0, nullptr, 100), KORVO_HID_OK) << c.name;
        CanaryBuffer<4> input;
        int32_t count = -1;
        EXPECT_EQ(HidUsbRead(device_, c.buffer ? reinterpret_cast<uint8_t*>(input.data()) : nullptr, c.length, 0,
                             &count, 100),
                  c.expected)
            << c.name;
        EXPECT_EQ(count, c.expectedCount) << c.name;
        if (c.expectedCount > 0) {
            EXPECT_EQ(static_cast<uint8_t>(input.bytes[0]), 0xA1) << c.name;
        }
        EXPECT_TRUE(input.untouchedFrom(static_cast<size_t>(c.expectedCount))) << c.name;
        // A refused read leaves the report to the next one; any other read took it.
        EXPECT_EQ(ReportStillPending(device_), c.expected != KORVO_HID_OK) << c.name;
    }
}

// The shortest report has one byte, which with its id makes a count of 2. It comes back as one
// byte, not padded to 64. The read overwrites count, and the comparison then uses it as the number
// of bytes received.
TEST_F(OpenReader, AWriteTakesOneByteOfReportAtLeast) {
    const uint8_t report[64] = {0xA1, 0xA2};
    int32_t count = -1;
    EXPECT_EQ(HidUsbWrite(device_, report, 0, 0, &count, 100), KORVO_HID_INVALID_ARGUMENT);
    EXPECT_EQ(count, 0);
    EXPECT_FALSE(ReportStillPending(device_)) << "a report of length 0 went out";

    EXPECT_EQ(HidUsbWrite(device_, report, 1, 0, &count, 100), KORVO_HID_OK);
    EXPECT_EQ(count, 2);
    uint8_t input[64] = {};
    EXPECT_EQ(HidUsbRead(device_, input, 64, 0, &count, 0), KORVO_HID_OK);
    EXPECT_EQ(std::vector<uint8_t>(input, input + count), std::vector<uint8_t>{0xA1});
}

// writes also counts the refused call, so 17 means that 16 reports were taken and the next one,
// with a timeout of 0, found no room. The bound of 100 ends the loop if the reader never fills.
TEST_F(OpenReader, ReaderThatIsNeverReadStopsTakingReports) {
    const uint8_t report[64] = {};
    HidStatus status = KORVO_HID_OK;
    int writes = 0;
    while (status == KORVO_HID_OK && writes < 100) {
        status = HidUsbWrite(device_, report, 64, 0, nullptr, 0);
        ++writes;
    }
    EXPECT_EQ(status, KORVO_HID_TIMEOUT);
    EXPECT_EQ(writes, 17);
}

// The same reader can be open twice, and each open gets its own handle, so closing one leaves the
// other usable. 0 is no valid handle, so a variable that was never set is refused.
TEST(SimHid, HandlesAreDistinctNonzeroAndDieWithClose) {
    uint32_t a = 0, b = 0;
    ASSERT_EQ(HidUsbOpenDevice(&a, 0, kFamily, 0, 0), KORVO_HID_OK);
    ASSERT_EQ(HidUsbOpenDevice(&b, 0, kFamily, 0, 0), KORVO_HID_OK);
    EXPECT_NE(a, 0u);
    EXPECT_NE(b, 0u);
    EXPECT_NE(a, b);
    EXPECT_EQ(HidUsbCloseDevice(a), KORVO_HID_OK);
    EXPECT_EQ(HidUsbCloseDevice(a), KORVO_HID_NOT_OPEN);
    const uint8_t report[64] = {};
    int32_t count = -1;
    EXPECT_EQ(HidUsbWrite(a, report, 64, 0, &count, 0), KORVO_HID_NOT_OPEN);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(HidUsbCloseDevice(b), KORVO_HID_OK);
    EXPECT_EQ(HidUsbCloseDevice(0), KORVO_HID_NOT_OPEN);
}

// The closed handle is tried for write, read and close while another reader is open. If its number
// had been given out again, the stray report would sit in the new reader, and the read of that
// reader would return it instead of timing out.
TEST(SimHid, AClosedHandleNeverReachesTheReaderOpenedAfterIt) {
    uint32_t closed = 0, reopened = 0;
    ASSERT_EQ(HidUsbOpenDevice(&closed, 0, kFamily, 0, 0), KORVO_HID_OK);
    ASSERT_EQ(HidUsbCloseDevice(closed), KORVO_HID_OK);
    ASSERT_EQ(HidUsbOpenDevice(&reopened, 0, kFamily, 0, 1), KORVO_HID_OK);
    EXPECT_NE(reopened, closed);

    const uint8_t stray[64] = {0xEE};
    int32_t count = -1;
    EXPECT_EQ(HidUsbWrite(closed, stray, 64, 0, &count, 0), KORVO_HID_NOT_OPEN);
    EXPECT_EQ(count, 0);
    uint8_t input[64] = {};
    EXPECT_EQ(HidUsbRead(closed, input, 64, 0, &count, 0), KORVO_HID_NOT_OPEN);
    EXPECT_EQ(HidUsbCloseDevice(closed), KORVO_HID_NOT_OPEN);

    // The reader opened since has nothing from the closed handle.
    EXPECT_EQ(HidUsbRead(reopened, input, 64, 0, &count, 0), KORVO_HID_TIMEOUT);
    EXPECT_EQ(HidUsbCloseDevice(reopened), KORVO_HID_OK);
}

// Every open names the same reader, so the limit of 32 counts handles, not readers. The bound of
// 100 ends the loop if no limit is met. All handles must be closed again, or later tests could not
// open any.
TEST(SimHid, TooManyOpenDevices) {
    std::vector<uint32_t> handles;
    HidStatus status = KORVO_HID_OK;
    while (status == KORVO_HID_OK && handles.size() < 100) {
        uint32_t device = 0;
        status = HidUsbOpenDevice(&device, 0, kFamily, 0, 1);
        if (status == KORVO_HID_OK) handles.push_back(device);
    }
    EXPECT_EQ(status, KORVO_HID_TOO_MANY_OPEN);
    EXPECT_EQ(handles.size(), 32u);
    for (const uint32_t device : handles) EXPECT_EQ(HidUsbCloseDevice(device), KORVO_HID_OK);
}

TEST(SimHid, CloseEndsAReadUnderWay) {
    uint32_t device = 0;
    ASSERT_EQ(HidUsbOpenDevice(&device, 0, kFamily, 0, 0), KORVO_HID_OK);
    // std::launch::async starts the read in a thread at once. A deferred call would run only in
    // get(), after the close, and would never be waiting.
    auto read = std::async(std::launch::async, [device] {
        uint8_t input[64];
        int32_t count = 0;
        return HidUsbRead(device, input, 64, 0, &count, 60000);
    });
    // The pause gives the read time to reach its wait. If it starts later, the expected status is
    // the same, since the handle is closed by then. Without a wake, get() would block for up to a
    // minute and the status would be a timeout.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(HidUsbCloseDevice(device), KORVO_HID_OK);
    EXPECT_EQ(read.get(), KORVO_HID_NOT_OPEN);
}

// Eight workers share three readers by tag % 3, so tags 1, 4 and 7 all open index 1. Each has its
// own handle and must read back its own tag and round number, which shows that a report written
// through one handle does not reach another one on the same reader.
TEST(SimHid, ReadersCanBeUsedFromSeveralThreads) {
    auto exchange = [](uint8_t tag) {
        uint32_t device = 0;
        if (HidUsbOpenDevice(&device, 0, kFamily, 0, tag % 3) != KORVO_HID_OK) return false;
        bool ok = true;
        for (int i = 0; i < 200 && ok; ++i) {
            const uint8_t report[64] = {tag, static_cast<uint8_t>(i)};
            uint8_t input[64] = {};
            int32_t count = 0;
            ok = HidUsbWrite(device, report, 64, 0, &count, 1000) == KORVO_HID_OK &&
                 HidUsbRead(device, input, 64, 0, &count, 1000) == KORVO_HID_OK && input[0] == tag &&
                 input[1] == static_cast<uint8_t>(i);
        }
        // The close comes first in the condition so that it runs even after a failed exchange and
        // the handle is not left open.
        return HidUsbCloseDevice(device) == KORVO_HID_OK && ok;
    };
    std::vector<std::future<bool>> workers;
    for (uint8_t tag = 1; tag <= 8; ++tag) workers.push_back(std::async(std::launch::async, exchange, tag));
    for (auto& worker : workers) EXPECT_TRUE(worker.get());
}

}  // namespace

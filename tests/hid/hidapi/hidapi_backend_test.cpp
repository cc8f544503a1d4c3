// The hidapi backend's logic, through the HID layer's seven operations, on a
// scripted hidapi.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <climits>
#include <cstring>
#include <future>
#include <thread>
#include <utility>
#include <vector>

#include "fake_hid_api.h"
#include "hid/KorvoUsbHid.h"

namespace {

using fake_hidapi::Api;
using fake_hidapi::Interface;
using fake_hidapi::kVendorId;
using fake_hidapi::NodeState;
using fake_hidapi::ReadStep;

// The buffer starts as all 'X' with no terminator, so the returned string is right only if the
// call writes its own ending null. A failed call is recorded with EXPECT, because gtest's ASSERT
// macros cannot be used in a function that returns a value.
std::string Serial(int32_t index, uint16_t productId = 0) {
    char text[tlx8::TEXT_LIMIT];
    std::memset(text, 'X', sizeof text);
    EXPECT_EQ(GetHidUsbDeviceSerialNumber(index, kVendorId, productId, text, sizeof text), KORVO_HID_OK);
    return text;
}

// Base of the fixtures below. Api() is one scripted hidapi shared by all of them, so it is cleared
// on both sides of a test: nodes, scripted reads and counters left by one test would otherwise
// change what the next one sees.
class HidapiBackend : public ::testing::Test {
protected:
    void SetUp() override { Api().Clear(); }
    void TearDown() override { Api().Clear(); }

    // Lists one reader at /dev/hidraw0 and opens it.
    uint32_t OpenOneReader() {
        Api().Plug({Interface{"/dev/hidraw0"}});
        uint32_t device = 0;
        // A failure here is recorded but does not stop the calling test, which then goes on with
        // handle 0.
        EXPECT_EQ(HidUsbOpenDevice(&device, 0, kVendorId, 0, 0), KORVO_HID_OK);
        return device;
    }
    fake_hidapi::Node& Node() { return Api().NodeAt("/dev/hidraw0"); }
};

// The interfaces are plugged out of path order on purpose. Ordered by path, the vendor's devices
// are hidraw1, hidraw2 and hidraw7, so indexes 0 and 1 both read A-1 and index 2 reads B-1. The
// mouse has the first path but another vendor, so it takes no index. A product filter numbers
// afresh: with 0x0009, B-1 is index 0.
TEST_F(HidapiBackend, EveryInterfaceOfTheVendorIsADeviceInPathOrder) {
    Api().Plug({
        Interface{"/dev/hidraw7", L"B-1", L"Reader B", 0x0009},
        Interface{"/dev/hidraw2", L"A-1", L"Reader A", 0x0008},  // the second interface of A-1
        Interface{"/dev/hidraw0", L"M-1", L"Mouse", 0x0008, 0x046D},
        Interface{"/dev/hidraw1", L"A-1", L"Reader A", 0x0008},
    });
    EXPECT_EQ(GetHidUsbDeviceCount(kVendorId, 0), 3);
    EXPECT_EQ(GetHidUsbDeviceCount(kVendorId, 0x0009), 1);
    EXPECT_EQ(Serial(0), "A-1");
    EXPECT_EQ(Serial(1), "A-1");
    EXPECT_EQ(Serial(2), "B-1");
    EXPECT_EQ(Serial(0, 0x0009), "B-1");

    uint32_t device = 0;
    // Both interfaces of A-1 give the same serial number, so only the nodes' openDevices can show
    // which one index 1 opened. It has to be hidraw2, the second path among the vendor's.
    ASSERT_EQ(HidUsbOpenDevice(&device, 0, kVendorId, 0, 1), KORVO_HID_OK);
    EXPECT_EQ(Api().NodeAt("/dev/hidraw2").openDevices, 1);  // one device for reading and writing
    EXPECT_EQ(Api().NodeAt("/dev/hidraw1").openDevices, 0);
    EXPECT_EQ(HidUsbCloseDevice(device), KORVO_HID_OK);
    EXPECT_EQ(Api().NodeAt("/dev/hidraw2").openDevices, 0);
    // hid_enumerate returns a list that its caller must release with hid_free_enumeration. The
    // counts, texts and open above must have left none behind.
    EXPECT_EQ(Api().ListsNotFreed(), 0u);
}

// A count over an empty selection is plainly 0, while asking for index 0 of it is an error, both
// for a text and for an open.
TEST_F(HidapiBackend, NoInterfaceOfTheVendorIsNoDevice) {
    Api().Plug({Interface{"/dev/hidraw0", L"M-1", L"Mouse", 0x0001, 0x046D}});
    EXPECT_EQ(GetHidUsbDeviceCount(kVendorId, 0), 0);
    char text[tlx8::TEXT_LIMIT] = "";
    EXPECT_EQ(GetHidUsbDeviceSerialNumber(0, kVendorId, 0, text, sizeof text), KORVO_HID_NO_DEVICE);
    uint32_t device = 0;
    EXPECT_EQ(HidUsbOpenDevice(&device, 0, kVendorId, 0, 0), KORVO_HID_NO_DEVICE);
}

struct TextCase {
    const char* name;
    // std::nullopt is a device that gives no such string at all, as opposed to one that gives an
    // empty string. Callers of the HID layer see an empty text for both.
    std::optional<std::wstring> usbString;
    const char* expected;
};

// gtest finds this overload through the argument's namespace and shows the case by its name in
// failure messages, where it would otherwise dump the bytes of the struct. The other PrintTo
// overloads below do the same.
void PrintTo(const TextCase& c, std::ostream* out) { *out << c.name; }

class UsbStrings : public HidapiBackend, public ::testing::WithParamInterface<TextCase> {};

// One string is plugged as both serial number and product, so each case sends it through both text
// calls. The 'X' fill matters most for the Empty and Missing cases: a call that returned OK
// without writing a terminator would leave a run of 'X' instead of "".
TEST_P(UsbStrings, BecomeSingleByteTexts) {
    Api().Plug({Interface{"/dev/hidraw0", GetParam().usbString, GetParam().usbString}});
    char serial[tlx8::TEXT_LIMIT];
    char product[tlx8::TEXT_LIMIT];
    std::memset(serial, 'X', sizeof serial);
    std::memset(product, 'X', sizeof product);
    ASSERT_EQ(GetHidUsbDeviceSerialNumber(0, kVendorId, 0, serial, sizeof serial), KORVO_HID_OK);
    ASSERT_EQ(GetHidUsbDeviceProduct(0, kVendorId, 0, product, sizeof product), KORVO_HID_OK);
    EXPECT_STREQ(serial, GetParam().expected);
    EXPECT_STREQ(product, GetParam().expected);
}

// In NonAscii each character outside ASCII becomes exactly one '?', so the nine characters stay
// nine: Z, U+00FC, "rich-", U+20AC, 7 give "Z?rich-?7". U+00FC would fit into a single Latin-1
// byte but is replaced all the same.
INSTANTIATE_TEST_SUITE_P(Cases, UsbStrings,
                         ::testing::Values(TextCase{"Ascii", std::wstring(L"TLX8-0001 v2"), "TLX8-0001 v2"},
                                           TextCase{"Empty", std::wstring(), ""}, TextCase{"Missing", std::nullopt, ""},
                                           TextCase{"NonAscii", std::wstring(L"Z\u00FCrich-\u20AC7"), "Z?rich-?7"}),
                         [](const ::testing::TestParamInfo<TextCase>& info) { return info.param.name; });

// Pairs what the node looks like when the open is tried with the status that must come out.
// refusesOpen makes the open fail although the node itself is present.
struct OpenCase {
    const char* name;
    NodeState state;
    bool refusesOpen;
    HidStatus expected;
};

void PrintTo(const OpenCase& c, std::ostream* out) { *out << c.name; }

class OpenFailure : public HidapiBackend, public ::testing::WithParamInterface<OpenCase> {};

// hid_open_path reports any failure as a null pointer, without a cause. The three statuses can
// therefore only be told apart by the state of the node, which each case sets after the interface
// was plugged.
TEST_P(OpenFailure, IsToldByTheDeviceNode) {
    Api().Plug({Interface{"/dev/hidraw0"}});
    // The node changes after enumeration listed it.
    Node().state = GetParam().state;
    Node().refusesOpen = GetParam().refusesOpen;
    // 77 is a marker: a failed open must leave the caller's variable as it was, so a caller never
    // mistakes a leftover value for a new handle.
    uint32_t device = 77;
    EXPECT_EQ(HidUsbOpenDevice(&device, 0, kVendorId, 0, 0), GetParam().expected);
    EXPECT_EQ(device, 77u);
    EXPECT_EQ(Node().openDevices, 0);
}

// In RefusedOtherwise the node is present and access to it is not denied, so nothing about the
// node explains the failure and the general KORVO_HID_FAILED remains.
INSTANTIATE_TEST_SUITE_P(
    Cases, OpenFailure,
    ::testing::Values(OpenCase{"UnpluggedSinceListed", NodeState::Missing, false, KORVO_HID_NO_DEVICE},
                      OpenCase{"NodeNotOpenToUs", NodeState::AccessDenied, false, KORVO_HID_ACCESS_DENIED},
                      OpenCase{"RefusedOtherwise", NodeState::Present, true, KORVO_HID_FAILED}),
    [](const ::testing::TestParamInfo<OpenCase>& info) { return info.param.name; });

// hid_write expects the report id as the first byte, so a 64-byte report goes out as 65 bytes and
// the stored count includes the id. The id byte is sent for id 0 too, which hidapi requires for
// devices without numbered reports. The report holds 1 to 64, all different, so data shifted by
// one position would be noticed.
TEST_F(HidapiBackend, WriteSendsTheReportIdInFrontAndStoresWhatWentOut) {
    const uint32_t device = OpenOneReader();
    std::array<uint8_t, 64> report{};
    for (size_t i = 0; i < report.size(); ++i) report[i] = static_cast<uint8_t>(i + 1);

    for (const uint32_t reportId : {0u, 5u}) {
        int32_t count = -1;
        EXPECT_EQ(HidUsbWrite(device, report.data(), 64, reportId, &count, 100), KORVO_HID_OK);
        EXPECT_EQ(count, 65);
        // A fatal check, because calling back() on an empty container is undefined.
        ASSERT_FALSE(Node().written.empty());
        const std::vector<uint8_t>& sent = Node().written.back();
        ASSERT_EQ(sent.size(), 65u);
        EXPECT_EQ(sent[0], reportId);
        EXPECT_TRUE(std::equal(report.begin(), report.end(), sent.begin() + 1));
    }
    EXPECT_EQ(HidUsbCloseDevice(device), KORVO_HID_OK);
}

// hidWriteResult is what the scripted hid_write returns. It counts the report id byte, so 65
// stands for a whole 64-byte report. expectedCount counts the same way, except that a result of -1
// becomes 0.
struct WriteCase {
    const char* name;
    int hidWriteResult;
    NodeState state;
    HidStatus expected;
    int32_t expectedCount;
};

void PrintTo(const WriteCase& c, std::ostream* out) { *out << c.name; }

class WriteOutcome : public HidapiBackend, public ::testing::WithParamInterface<WriteCase> {};

// The result and the node state are set after OpenOneReader(), so the open succeeds and only the
// write meets them. count starts at -1 to show that a failing write stores a count as well. The
// close has to succeed in each case, even with the node missing.
TEST_P(WriteOutcome, HasItsOwnStatusAndCount) {
    const uint32_t device = OpenOneReader();
    Node().writeResults = {GetParam().hidWriteResult};
    Node().state = GetParam().state;
    const uint8_t report[64] = {0x02};
    int32_t count = -1;
    EXPECT_EQ(HidUsbWrite(device, report, 64, 0, &count, 100), GetParam().expected);
    EXPECT_EQ(count, GetParam().expectedCount);
    EXPECT_EQ(HidUsbCloseDevice(device), KORVO_HID_OK);
}

// OneByteShort is the boundary: 64 equals the length the caller passed, but with the id in front a
// whole report is 65, so it is still a failed write. Failed and Unplugged both get -1 from hidapi
// and differ only in the node, which turns the second into KORVO_HID_DEVICE_GONE.
INSTANTIATE_TEST_SUITE_P(
    Cases, WriteOutcome,
    ::testing::Values(WriteCase{"Whole", 65, NodeState::Present, KORVO_HID_OK, 65},
                      WriteCase{"OneByteShort", 64, NodeState::Present, KORVO_HID_WRITE_FAILED, 64},
                      WriteCase{"Short", 30, NodeState::Present, KORVO_HID_WRITE_FAILED, 30},
                      WriteCase{"NothingWentOut", 0, NodeState::Present, KORVO_HID_WRITE_FAILED, 0},
                      WriteCase{"Failed", -1, NodeState::Present, KORVO_HID_WRITE_FAILED, 0},
                      WriteCase{"Unplugged", -1, NodeState::Missing, KORVO_HID_DEVICE_GONE, 0}),
    [](const ::testing::TestParamInfo<WriteCase>& info) { return info.param.name; });

// A read takes one whole report whatever length is asked for. The first read places 10 of the 64
// bytes and the other 54 are dropped: the second read starts at the first byte of the second
// report, not at byte 10 of the first.
TEST_F(HidapiBackend, ReadPlacesAtMostTheLengthAskedFor) {
    const uint32_t device = OpenOneReader();
    std::vector<uint8_t> report(64);
    for (size_t i = 0; i < report.size(); ++i) report[i] = static_cast<uint8_t>(0x40 + i);
    Node().reads = {ReadStep::Report(report), ReadStep::Report(report)};

    uint8_t buffer[16];
    // The report holds 0x40 to 0x7F, so 0xEE cannot come from it. Any change in bytes 10 to 15
    // means that the read wrote past the length it was given.
    std::memset(buffer, 0xEE, sizeof buffer);
    int32_t count = -1;
    ASSERT_EQ(HidUsbRead(device, buffer, 10, 0, &count, 100), KORVO_HID_OK);
    EXPECT_EQ(count, 10);
    EXPECT_TRUE(std::equal(buffer, buffer + 10, report.begin()));
    for (size_t i = 10; i < sizeof buffer; ++i) EXPECT_EQ(buffer[i], 0xEE) << "byte " << i;

    uint8_t whole[64] = {};
    ASSERT_EQ(HidUsbRead(device, whole, 64, 0, &count, 100), KORVO_HID_OK);
    EXPECT_EQ(count, 64);
    EXPECT_TRUE(std::equal(whole, whole + 64, report.begin()));
    EXPECT_EQ(HidUsbCloseDevice(device), KORVO_HID_OK);
}

// A wait that ends without a report is not yet a timeout for the caller, who allowed 60 seconds.
// Two empty steps and then a report of three bytes must therefore make three hidapi reads within
// one HidUsbRead, which returns count 3.
TEST_F(HidapiBackend, ReadWaitsPastEmptySlicesUntilAReportComes) {
    const uint32_t device = OpenOneReader();
    Node().reads = {ReadStep::Nothing(), ReadStep::Nothing(), ReadStep::Report({0x02, 0x41, 0x03})};
    uint8_t buffer[64] = {};
    int32_t count = -1;
    EXPECT_EQ(HidUsbRead(device, buffer, 64, 0, &count, 60000), KORVO_HID_OK);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(Node().readCalls, 3);
    EXPECT_EQ(HidUsbCloseDevice(device), KORVO_HID_OK);
}

// step is how the scripted read ends, and state is how the node looks at that time. The status
// depends on both.
struct ReadCase {
    const char* name;
    ReadStep step;
    NodeState state;
    HidStatus expected;
};

void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }

class ReadFailure : public HidapiBackend, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadFailure, HasItsOwnStatus) {
    const uint32_t device = OpenOneReader();
    Node().reads = {GetParam().step};
    Node().state = GetParam().state;
    uint8_t buffer[64] = {};
    int32_t count = -1;
    // With a timeout of 0 the read looks once and does not wait, so the NothingInTime case ends at
    // once with KORVO_HID_TIMEOUT.
    EXPECT_EQ(HidUsbRead(device, buffer, 64, 0, &count, 0), GetParam().expected);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(HidUsbCloseDevice(device), KORVO_HID_OK);
}

// Failed and Unplugged script the same read error. Only the missing node makes the second one
// KORVO_HID_DEVICE_GONE.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadFailure,
    ::testing::Values(ReadCase{"NothingInTime", ReadStep::Nothing(), NodeState::Present, KORVO_HID_TIMEOUT},
                      ReadCase{"Failed", ReadStep::Error(), NodeState::Present, KORVO_HID_READ_FAILED},
                      ReadCase{"Unplugged", ReadStep::Error(), NodeState::Missing, KORVO_HID_DEVICE_GONE}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return info.param.name; });

// Once a call has found the device gone, the handle keeps that state. With the node back and a
// report ready, the later read and write still fail, and neither reaches hidapi: readCalls stays 0
// and written holds only the first write's attempt. The calls also pass a null count, which they
// must accept.
TEST_F(HidapiBackend, AnUnpluggedReaderStaysGoneUntilClosed) {
    const uint32_t device = OpenOneReader();
    Node().state = NodeState::Missing;
    const uint8_t report[64] = {};
    EXPECT_EQ(HidUsbWrite(device, report, 64, 0, nullptr, 100), KORVO_HID_DEVICE_GONE);

    // Another device may come back at the same path; this handle is not it.
    Node().state = NodeState::Present;
    Node().reads = {ReadStep::Report({0x01})};
    uint8_t buffer[64] = {};
    EXPECT_EQ(HidUsbRead(device, buffer, 64, 0, nullptr, 100), KORVO_HID_DEVICE_GONE);
    EXPECT_EQ(HidUsbWrite(device, report, 64, 0, nullptr, 100), KORVO_HID_DEVICE_GONE);
    EXPECT_EQ(Node().readCalls, 0);
    EXPECT_EQ(Node().written.size(), 1u);

    // A gone device still holds its handle until the caller closes it, so this close must succeed
    // and leave no hidapi device open.
    EXPECT_EQ(HidUsbCloseDevice(device), KORVO_HID_OK);
    EXPECT_EQ(Node().openDevices, 0);
}

TEST_F(HidapiBackend, CloseWakesAReadUnderWayAndClosesTheDevice) {
    const uint32_t device = OpenOneReader();
    // Written by the reader thread and looked at only after join(), which orders the two, so it
    // needs no lock.
    HidStatus readStatus = KORVO_HID_OK;
    std::thread reader([&] {
        uint8_t buffer[64];
        readStatus = HidUsbRead(device, buffer, sizeof buffer, 0, nullptr, 30000);
    });
    // The close has to come while the read is inside hidapi. Against an earlier close the read
    // would return KORVO_HID_NOT_OPEN without any wait, and a wake that does not work would go
    // unnoticed.
    Node().AwaitWaitingRead();
    EXPECT_EQ(HidUsbCloseDevice(device), KORVO_HID_OK);
    reader.join();
    EXPECT_EQ(readStatus, KORVO_HID_NOT_OPEN);
    // The close woke the read's one wait; it did not end with its timeout.
    EXPECT_EQ(Node().readsEndedByWake, 1);
    EXPECT_EQ(Node().readCalls, 1);
    EXPECT_EQ(Node().openDevices, 0);
}

// With echoes on, the write below is answered by an input report that ends the wait early, so the
// test can ask for ten minutes and more without spending them. A single hidapi read per round
// shows that the wait is not cut into slices. 0xFFFFFFFF does not fit an int and is capped at
// INT_MAX; converted directly it would usually become -1, which hid_read_timeout takes as a wait
// without end.
TEST_F(HidapiBackend, AWaitingReadAsksForItsWholeTimeoutInOneWait) {
    const uint32_t device = OpenOneReader();
    Node().echoes = true;
    // The longest wait the device takes at once is poll's.
    const std::pair<uint32_t, int> cases[] = {{1000, 1000}, {600000, 600000}, {0xFFFFFFFFu, INT_MAX}};
    for (const auto& [timeoutMs, expectedWaitMs] : cases) {
        SCOPED_TRACE(timeoutMs);
        Node().longestReadWaitMs = 0;
        // readCalls adds up over the rounds, so each round checks the difference. The longest wait
        // is a maximum and is reset instead.
        const int callsBefore = Node().readCalls;
        HidStatus readStatus = KORVO_HID_FAILED;
        std::thread reader([&] {
            uint8_t buffer[64];
            readStatus = HidUsbRead(device, buffer, sizeof buffer, 0, nullptr, timeoutMs);
        });
        Node().AwaitWaitingRead();
        const uint8_t command[64] = {0x02, 0x03};
        EXPECT_EQ(HidUsbWrite(device, command, 64, 0, nullptr, 1000), KORVO_HID_OK);
        reader.join();
        EXPECT_EQ(readStatus, KORVO_HID_OK);
        EXPECT_EQ(Node().readCalls - callsBefore, 1);
        EXPECT_EQ(Node().longestReadWaitMs, expectedWaitMs);
    }
    EXPECT_EQ(HidUsbCloseDevice(device), KORVO_HID_OK);
}

// Reads of one device take turns, so the second read waits for the first, which HoldReads() keeps
// from returning even after the close wakes it. The close has to end the second read's wait by
// itself: that read must report within 10 seconds, while its own timeout would take 30.
TEST_F(HidapiBackend, CloseEndsReadsWaitingForTheirTurnWhileTheOneUnderWayIsSlowToReturn) {
    const uint32_t device = OpenOneReader();
    Node().HoldReads();
    HidStatus firstStatus = KORVO_HID_OK;
    std::thread first([&] {
        uint8_t buffer[64];
        firstStatus = HidUsbRead(device, buffer, sizeof buffer, 0, nullptr, 30000);
    });
    Node().AwaitWaitingRead();
    // A promise instead of a plain variable, because the test must wait for this status with a
    // time limit, and std::thread::join has none.
    std::promise<HidStatus> second;
    std::future<HidStatus> secondStatus = second.get_future();
    std::thread waiting([&] {
        uint8_t buffer[64];
        second.set_value(HidUsbRead(device, buffer, sizeof buffer, 0, nullptr, 30000));
    });
    // Into its wait for the turn.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // This close runs before ReleaseReads(), so it must not wait for the held read to return. If
    // it did, the test would not get to the release.
    EXPECT_EQ(HidUsbCloseDevice(device), KORVO_HID_OK);
    // Far longer than the close takes; shorter than the read's timeout.
    EXPECT_EQ(secondStatus.wait_for(std::chrono::seconds(10)), std::future_status::ready)
        << "the read waiting for its turn waits for the one under way";
    // This must run even when the wait above failed, which is why that check is an EXPECT. Leaving
    // the test early would destroy threads that are still joinable, and that calls std::terminate.
    Node().ReleaseReads();
    first.join();
    waiting.join();
    EXPECT_EQ(firstStatus, KORVO_HID_NOT_OPEN);
    EXPECT_EQ(secondStatus.get(), KORVO_HID_NOT_OPEN);
}

struct FailureAroundCloseCase {
    const char* name;
    bool closed;  // the close has begun when the read fails
    HidStatus expected;
    bool fewProbes;  // the node was probed once, not watched for its removal
};

void PrintTo(const FailureAroundCloseCase& c, std::ostream* out) { *out << c.name; }

class ReadFailingAroundAClose : public HidapiBackend, public ::testing::WithParamInterface<FailureAroundCloseCase> {};

// The read fails with no sign from the kernel and with its node still there. On an open handle the
// backend has to probe the node more than once before it settles for KORVO_HID_READ_FAILED. After
// a close has begun the answer is KORVO_HID_NOT_OPEN whatever the node shows, so at most one probe
// is accepted and the read does not linger.
TEST_P(ReadFailingAroundAClose, IsNotOpenAtOnceOnceTheCloseHasBegun) {
    const uint32_t device = OpenOneReader();
    // Held, the read is not ended by the close's wake but by the failure.
    Node().HoldReads();
    HidStatus readStatus = KORVO_HID_OK;
    std::thread reader([&] {
        uint8_t buffer[64];
        readStatus = HidUsbRead(device, buffer, sizeof buffer, 0, nullptr, 30000);
    });
    Node().AwaitWaitingRead();
    if (GetParam().closed) {
        EXPECT_EQ(HidUsbCloseDevice(device), KORVO_HID_OK);
    }
    // The node stays: only a watch of it for its removal could tell more.
    Node().Unplug(false, -1);
    reader.join();
    EXPECT_EQ(readStatus, GetParam().expected);
    if (GetParam().fewProbes) {
        EXPECT_LE(Node().probes, 1);
    } else {
        EXPECT_GT(Node().probes, 1);
    }
    // In the other case the handle is closed already, and a second close would return
    // KORVO_HID_NOT_OPEN.
    if (!GetParam().closed) {
        EXPECT_EQ(HidUsbCloseDevice(device), KORVO_HID_OK);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadFailingAroundAClose,
                         ::testing::Values(FailureAroundCloseCase{"CloseBegun", true, KORVO_HID_NOT_OPEN, true},
                                           FailureAroundCloseCase{"StillOpen", false, KORVO_HID_READ_FAILED, false}),
                         [](const ::testing::TestParamInfo<FailureAroundCloseCase>& info) { return info.param.name; });

// A waiting read must not hold anything that a write needs. The reply exists only once the command
// has gone out, so if the write had to wait for the read, the read would be waiting for something
// that cannot come. The counts differ by the id byte: 65 sent, 64 received.
TEST_F(HidapiBackend, WriteGoesOutWhileAReadWaitsAndTheReadGetsTheReply) {
    const uint32_t device = OpenOneReader();
    Node().echoes = true;
    HidStatus readStatus = KORVO_HID_FAILED;
    uint8_t reply[64] = {};
    int32_t received = 0;
    std::thread reader([&] { readStatus = HidUsbRead(device, reply, sizeof reply, 0, &received, 30000); });
    Node().AwaitWaitingRead();

    uint8_t command[64] = {0x02, 0x41, 0x03, 0x00};
    int32_t sent = 0;
    EXPECT_EQ(HidUsbWrite(device, command, 64, 0, &sent, 1000), KORVO_HID_OK);
    EXPECT_EQ(sent, 65);
    reader.join();

    EXPECT_EQ(Node().writesWhileAReadWaited, 1);
    EXPECT_EQ(readStatus, KORVO_HID_OK);
    EXPECT_EQ(received, 64);
    EXPECT_TRUE(std::equal(command, command + 64, reply));
    EXPECT_FALSE(Node().twoReadsOrTwoWritesAtOnce);
    EXPECT_EQ(HidUsbCloseDevice(device), KORVO_HID_OK);
}

// Two threads read and two write through one handle, 200 rounds each. The 400 writes produce 400
// echoes, and the 400 reads must all succeed. A lost report would leave one read to time out after
// 5 seconds and replies below 400.
TEST_F(HidapiBackend, ReadsAndWritesFromManyThreadsNeverOverlapTwoReadsOrTwoWrites) {
    const uint32_t device = OpenOneReader();
    Node().echoes = true;
    constexpr int kRounds = 200;
    // Both reading threads add to this counter, so it has to be atomic.
    std::atomic<int> replies{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 2; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < kRounds; ++i) {
                uint8_t reply[64];
                if (HidUsbRead(device, reply, sizeof reply, 0, nullptr, 5000) == KORVO_HID_OK) ++replies;
            }
        });
        threads.emplace_back([&] {
            const uint8_t command[64] = {0x02};
            for (int i = 0; i < kRounds; ++i)
                EXPECT_EQ(HidUsbWrite(device, command, 64, 0, nullptr, 1000), KORVO_HID_OK);
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(replies, 2 * kRounds);
    EXPECT_FALSE(Node().twoReadsOrTwoWritesAtOnce);
    EXPECT_EQ(HidUsbCloseDevice(device), KORVO_HID_OK);
}

// A handle value must not be used again for the next device. If B-1 got the number A-1 had, a
// caller still holding the old handle would write to the wrong device. The failed second close
// must not harm the new device either: its own close still returns OK.
TEST_F(HidapiBackend, ClosedHandleNamesNoDeviceOpenedSince) {
    Api().Plug({Interface{"/dev/hidraw0", L"A-1"}, Interface{"/dev/hidraw1", L"B-1"}});
    uint32_t closed = 0, other = 0;
    ASSERT_EQ(HidUsbOpenDevice(&closed, 0, kVendorId, 0, 0), KORVO_HID_OK);
    ASSERT_EQ(HidUsbCloseDevice(closed), KORVO_HID_OK);
    ASSERT_EQ(HidUsbOpenDevice(&other, 0, kVendorId, 0, 1), KORVO_HID_OK);
    EXPECT_NE(closed, other);
    EXPECT_NE(other, 0u);

    const uint8_t report[64] = {0x02};
    EXPECT_EQ(HidUsbWrite(closed, report, 64, 0, nullptr, 100), KORVO_HID_NOT_OPEN);
    EXPECT_EQ(HidUsbCloseDevice(closed), KORVO_HID_NOT_OPEN);
    EXPECT_TRUE(Api().NodeAt("/dev/hidraw1").written.empty());
    EXPECT_EQ(HidUsbCloseDevice(other), KORVO_HID_OK);
}

// nowAtThePath replaces the listed reader between the listing and the open.
struct IdentityCase {
    const char* name;
    Interface nowAtThePath;
    HidStatus expected;
};

void PrintTo(const IdentityCase& c, std::ostream* out) { *out << c.name; }

class DeviceAtThePath : public HidapiBackend, public ::testing::WithParamInterface<IdentityCase> {};

// A path says only where a device is, not which one it is. The open must compare what it finds at
// the path with what was listed, and refuse a different device.
TEST_P(DeviceAtThePath, IsOpenedOnlyWhenItIsTheListedOne) {
    const Interface listed{"/dev/hidraw0", L"A-1", L"Reader", 0x0008};
    Api().Plug({listed});
    EXPECT_EQ(Serial(0), "A-1");
    // Between the list and the open, the reader is unplugged and another
    // takes its node.
    Api().BeforeNextOpen([] { Api().Plug({GetParam().nowAtThePath}); });
    uint32_t device = 77;
    EXPECT_EQ(HidUsbOpenDevice(&device, 0, kVendorId, 0, 0), GetParam().expected);
    if (GetParam().expected == KORVO_HID_OK) {
        EXPECT_EQ(HidUsbCloseDevice(device), KORVO_HID_OK);
    } else {
        EXPECT_EQ(device, 77u);
    }
    // This holds for both outcomes. A device that was opened and then found to be another one has
    // to be closed again before the open returns its refusal.
    EXPECT_EQ(Node().openDevices, 0);
}

// Vendor, product id and serial number must all match, while the product text may change, as
// "Renamed" shows. A serial number that is now absent counts as a difference and does not match
// just any reader.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeviceAtThePath,
    ::testing::Values(
        IdentityCase{"TheSameReader", Interface{"/dev/hidraw0", L"A-1", L"Reader", 0x0008}, KORVO_HID_OK},
        IdentityCase{"SameReaderNewProductText", Interface{"/dev/hidraw0", L"A-1", L"Renamed", 0x0008}, KORVO_HID_OK},
        IdentityCase{"AnotherSerialNumber", Interface{"/dev/hidraw0", L"A-2", L"Reader", 0x0008}, KORVO_HID_NO_DEVICE},
        IdentityCase{"NoSerialNumber", Interface{"/dev/hidraw0", std::nullopt, L"Reader", 0x0008}, KORVO_HID_NO_DEVICE},
        IdentityCase{"AnotherProduct", Interface{"/dev/hidraw0", L"A-1", L"Reader", 0x0009}, KORVO_HID_NO_DEVICE},
        IdentityCase{"AnotherVendor", Interface{"/dev/hidraw0", L"A-1", L"Reader", 0x0008, 0x046D},
                     KORVO_HID_NO_DEVICE},
        IdentityCase{"NothingListedThere", Interface{"/dev/hidraw9"}, KORVO_HID_NO_DEVICE}),
    [](const ::testing::TestParamInfo<IdentityCase>& info) { return info.param.name; });

struct UnplugCase {
    const char* name;
    bool kernelSays;         // hidapi passes on the kernel's sign of a removed device
    int nodeOutlivesProbes;  // negative: the node stays
    bool gone;               // told as KORVO_HID_DEVICE_GONE, or else as a failed call
    int expectedProbes;      // negative: any number
};

void PrintTo(const UnplugCase& c, std::ostream* out) { *out << c.name; }

// The probe counts follow from how long the node lasts. A node that outlives 0 probes is missing
// at the first, so 1 is expected; one that outlives 3 is missing at the fourth, so 4. The kernel's
// sign makes probing needless, hence 0. A node that stays is probed until the backend gives up,
// and that number is left open.
const auto kUnplugCases = ::testing::Values(
    UnplugCase{"KernelSaysWhileTheNodeLingers", true, -1, true, 0}, UnplugCase{"NodeAlreadyGone", false, 0, true, 1},
    UnplugCase{"NodeGoesALittleAfter", false, 3, true, 4}, UnplugCase{"NodeStays", false, -1, false, -1});

std::string UnplugCaseName(const ::testing::TestParamInfo<UnplugCase>& info) { return info.param.name; }

class UnpluggedWhileReading : public HidapiBackend, public ::testing::WithParamInterface<UnplugCase> {};

// The ten-minute timeout plays no part in the outcome: the unplug has to end the read. A removed
// node can outlast the failure by a few probes, so one look at it would take NodeGoesALittleAfter
// for a mere failed read.
TEST_P(UnpluggedWhileReading, TellsAGoneDeviceFromAFailedRead) {
    const uint32_t device = OpenOneReader();
    HidStatus readStatus = KORVO_HID_OK;
    int32_t count = -1;
    std::thread reader([&] {
        uint8_t buffer[64];
        readStatus = HidUsbRead(device, buffer, sizeof buffer, 0, &count, 600000);
    });
    Node().AwaitWaitingRead();
    Node().Unplug(GetParam().kernelSays, GetParam().nodeOutlivesProbes);
    reader.join();
    EXPECT_EQ(readStatus, GetParam().gone ? KORVO_HID_DEVICE_GONE : KORVO_HID_READ_FAILED);
    EXPECT_EQ(count, 0);
    if (GetParam().expectedProbes >= 0) {
        EXPECT_EQ(Node().probes, GetParam().expectedProbes);
    }
    EXPECT_EQ(HidUsbCloseDevice(device), KORVO_HID_OK);
}

INSTANTIATE_TEST_SUITE_P(Cases, UnpluggedWhileReading, kUnplugCases, UnplugCaseName);

class UnpluggedBeforeWriting : public HidapiBackend, public ::testing::WithParamInterface<UnplugCase> {};

// A write does not wait for input, so the unplug can come first and no second thread is needed.
// The cases and probe counts are the read's, so both directions must judge a lost device alike.
TEST_P(UnpluggedBeforeWriting, TellsAGoneDeviceFromAFailedWrite) {
    const uint32_t device = OpenOneReader();
    Node().Unplug(GetParam().kernelSays, GetParam().nodeOutlivesProbes);
    const uint8_t report[64] = {};
    int32_t count = -1;
    EXPECT_EQ(HidUsbWrite(device, report, 64, 0, &count, 100),
              GetParam().gone ? KORVO_HID_DEVICE_GONE : KORVO_HID_WRITE_FAILED);
    EXPECT_EQ(count, 0);
    if (GetParam().expectedProbes >= 0) {
        EXPECT_EQ(Node().probes, GetParam().expectedProbes);
    }
    EXPECT_EQ(HidUsbCloseDevice(device), KORVO_HID_OK);
}

INSTANTIATE_TEST_SUITE_P(Cases, UnpluggedBeforeWriting, kUnplugCases, UnplugCaseName);

}  // namespace

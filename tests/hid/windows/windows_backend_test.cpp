// The Windows backend's logic, through the HID layer's seven operations, on
// a scripted Windows HID API.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstring>
#include <functional>
#include <thread>

#include "canary.h"
#include "fake_win_hid_api.h"
#include "hid/KorvoUsbHid.h"

namespace {

using fake_winhid::Api;
using fake_winhid::Interface;
using fake_winhid::kVendorId;
using fake_winhid::Step;

// A USB string has at most 126 characters, which leaves one byte for the terminating zero.
constexpr uint32_t kTextCapacity = 127;
constexpr uint32_t kNoEnd = 600000;  // a wait that only a close or a report ends

const std::wstring kReaderPath = L"\\\\?\\hid#vid_23e7&pid_0008#6&1a2b3c&0&0000#{4d1e55b2-f16f-11cf-88cb-001111000030}";

// A product id of 0 matches any product of the vendor.
std::string Serial(int32_t index, uint16_t productId = 0) {
    char text[kTextCapacity];
    // Filled so that a buffer the call left alone does not look like an empty text. The
    // terminating zero has to come from the call.
    std::memset(text, 'X', sizeof text);
    EXPECT_EQ(GetHidUsbDeviceSerialNumber(index, kVendorId, productId, text, sizeof text), KORVO_HID_OK);
    return text;
}

// The body runs with the fake locked, so it must not call Api() itself. What it returns is copied
// out and can be checked after the lock is gone.
template <typename Body>
auto Reader(Body body) {
    return Api().With(kReaderPath, body);
}

int OpenFiles(const std::wstring& path) {
    return Api().With(path, [](Interface& i) { return i.openFiles; });
}

// The fake and the HID layer are shared by the whole process, so each test starts by emptying
// both.
class WindowsBackend : public ::testing::Test {
protected:
    // The layer keeps its list of devices between calls: a query with none
    // listed empties it, so that the interfaces a test adds are new to it.
    void SetUp() override {
        Api().Clear();
        EXPECT_EQ(GetHidUsbDeviceCount(kVendorId, 0), 0);
    }
    // Devices have to be closed by now: a file destroyed after this would look for a path that no
    // longer exists.
    void TearDown() override { Api().Clear(); }

    // Lists one reader, changed by `setup`, and opens it.
    uint32_t OpenOneReader(const std::function<void(Interface&)>& setup = {}) {
        Interface reader{kReaderPath};
        // Applied before the interface is added, so listing and opening see the same values.
        // Changes meant to come between the two go into onOpen instead.
        if (setup) setup(reader);
        Api().Add(reader);
        uint32_t device = 0;
        // EXPECT and not ASSERT, which cannot be used in a function that returns a value. After a
        // failure the test goes on with device 0.
        EXPECT_EQ(HidUsbOpenDevice(&device, 0, kVendorId, 0, 0), KORVO_HID_OK);
        return device;
    }
};

TEST_F(WindowsBackend, EveryInterfaceOfTheVendorIsADeviceInPathOrder) {
    const std::wstring collection1 = L"\\\\?\\hid#vid_23e7&pid_0008&col01#7&2c&0&0000#{4d1e55b2}";
    const std::wstring collection2 = L"\\\\?\\hid#vid_23e7&pid_0008&col02#7&2c&0&0001#{4d1e55b2}";
    const std::wstring other = L"\\\\?\\hid#vid_23e7&pid_0009#7&3d&0&0000#{4d1e55b2}";
    const std::wstring mouse = L"\\\\?\\hid#vid_046d&pid_c077#7&4e&0&0000#{4d1e55b2}";
    const std::wstring locked = L"\\\\?\\hid#vid_23e7&pid_0008#7&5f&0&0000#{4d1e55b2}";
    // Added out of path order, so the order checked below cannot come from the order of listing.
    Api().Add(Interface{other, kVendorId, 0x0009, L"B-1", L"Reader B"});
    Api().Add(Interface{collection2, kVendorId, 0x0008, L"A-1", L"Reader A"});  // the second interface of A-1
    Api().Add(Interface{mouse, 0x046D, 0xC077, L"M-1", L"Mouse"});
    Api().Add(Interface{collection1, kVendorId, 0x0008, L"A-1", L"Reader A"});
    Interface unreadable{locked, kVendorId, 0x0008, L"C-1", L"Reader C"};
    unreadable.queryError = ERROR_ACCESS_DENIED;  // its attributes cannot be read
    Api().Add(unreadable);

    // Four interfaces carry the vendor id, but the locked one cannot be opened for its attributes
    // and is left out, which gives 3.
    EXPECT_EQ(GetHidUsbDeviceCount(kVendorId, 0), 3);
    EXPECT_EQ(GetHidUsbDeviceCount(kVendorId, 0x0009), 1);
    EXPECT_EQ(GetHidUsbDeviceCount(0x046D, 0), 1);
    // By path, pid_0008&col01 comes before pid_0008&col02, and both before pid_0009, although the
    // last was added first. Two interfaces with one serial number remain two devices.
    EXPECT_EQ(Serial(0), "A-1");
    EXPECT_EQ(Serial(1), "A-1");
    EXPECT_EQ(Serial(2), "B-1");
    // The index counts among the matching devices only: the reader at index 2 of all products is
    // at index 0 of product 0x0009.
    EXPECT_EQ(Serial(0, 0x0009), "B-1");
    for (const std::wstring& path : {collection1, collection2, other, mouse}) {
        EXPECT_EQ(OpenFiles(path), 0) << "listing left a file open";
    }

    uint32_t device = 0;
    // Indexes 0 and 1 have the same serial number, so the count of open files at each path is what
    // shows which one was opened.
    ASSERT_EQ(HidUsbOpenDevice(&device, 0, kVendorId, 0, 1), KORVO_HID_OK);
    EXPECT_EQ(OpenFiles(collection2), 1);
    EXPECT_EQ(OpenFiles(collection1), 0);
    EXPECT_EQ(HidUsbCloseDevice(device), KORVO_HID_OK);
    EXPECT_EQ(OpenFiles(collection2), 0);
}

TEST_F(WindowsBackend, DevicesAreWalkedAgainOnlyWhenInterfacesComeOrGo) {
    const std::wstring second = kReaderPath + L"-2";
    Api().Add(Interface{kReaderPath, kVendorId, 0x0008, L"A-1"});
    EXPECT_EQ(GetHidUsbDeviceCount(kVendorId, 0), 1);
    // The count of query opens runs on across tests, so it is compared with this reading and not
    // with a fixed number.
    const int walked = Api().QueryOpens();
    EXPECT_EQ(Serial(0), "A-1");
    EXPECT_EQ(GetHidUsbDeviceCount(kVendorId, 0), 1);
    EXPECT_EQ(Api().QueryOpens(), walked) << "walked again with nothing changed";

    Api().Add(Interface{second, kVendorId, 0x0008, L"B-1"});
    EXPECT_EQ(GetHidUsbDeviceCount(kVendorId, 0), 2);
    EXPECT_EQ(Serial(1), "B-1");
    // Without the first reader, B-1 moves from index 1 to index 0.
    Api().With(kReaderPath, [](Interface& i) { return i.listed = false; });
    EXPECT_EQ(GetHidUsbDeviceCount(kVendorId, 0), 1);
    EXPECT_EQ(Serial(0), "B-1");
}

TEST_F(WindowsBackend, AReaderSwappedForAnotherBetweenTwoQueriesIsSeenByTheNext) {
    const std::wstring other = L"\\\\?\\hid#vid_23e7&pid_0008#6&9f8e7d&0&0000#{4d1e55b2-f16f-11cf-88cb-001111000030}";
    Api().Add(Interface{kReaderPath, kVendorId, 0x0008, L"A-1"});
    EXPECT_EQ(Serial(0), "A-1");
    // As many interfaces as before, but another one.
    Api().With(kReaderPath, [](Interface& i) { return i.listed = false; });
    // The number of interfaces is 1 before and after, so comparing counts would miss the swap; the
    // paths themselves have to be compared.
    Api().Add(Interface{other, kVendorId, 0x0008, L"B-2"});
    EXPECT_EQ(GetHidUsbDeviceCount(kVendorId, 0), 1);
    EXPECT_EQ(Serial(0), "B-2");
    uint32_t device = 0;
    ASSERT_EQ(HidUsbOpenDevice(&device, 0, kVendorId, 0, 0), KORVO_HID_OK);
    // The open has to use the path from the new list. The old interface can still be opened in the
    // fake, so a stale path would show up here.
    EXPECT_EQ(OpenFiles(other), 1);
    EXPECT_EQ(OpenFiles(kReaderPath), 0);
    EXPECT_EQ(HidUsbCloseDevice(device), KORVO_HID_OK);
}

TEST_F(WindowsBackend, TheSameInterfacesListedInAnotherOrderAreNoChange) {
    const std::wstring second = kReaderPath + L"-2";
    Api().Add(Interface{kReaderPath, kVendorId, 0x0008, L"A-1"});
    Api().Add(Interface{second, kVendorId, 0x0008, L"B-1"});
    EXPECT_EQ(GetHidUsbDeviceCount(kVendorId, 0), 2);
    const int walked = Api().QueryOpens();
    // Both paths stay listed and only their order is turned round. Since no query open may follow,
    // the comparison must not depend on order.
    Api().ListInOrder({second, kReaderPath});
    EXPECT_EQ(GetHidUsbDeviceCount(kVendorId, 0), 2);
    EXPECT_EQ(Api().QueryOpens(), walked) << "walked again with nothing changed";
    // The indexes stay as well: the first path is a prefix of the second and so sorts before it.
    EXPECT_EQ(Serial(0), "A-1");
    EXPECT_EQ(Serial(1), "B-1");
}

TEST_F(WindowsBackend, AReaderReplacedAtItsPathIsFoundOutAtOpen) {
    Interface reader{kReaderPath, kVendorId, 0x0008, L"A-1"};
    // The hook runs only on an open for reading and writing. Listing therefore still reads A-1,
    // and the serial number becomes B-2 just as the device is opened.
    reader.onOpen = [](Interface& i) { i.serialNumber = L"B-2"; };
    Api().Add(reader);
    EXPECT_EQ(Serial(0), "A-1");
    uint32_t device = 0;
    // The path has not changed, so only the serial number read through the newly opened file can
    // tell that this is another reader. The refused open must also cause a new walk, since the
    // list of paths gives no reason for one.
    EXPECT_EQ(HidUsbOpenDevice(&device, 0, kVendorId, 0, 0), KORVO_HID_NO_DEVICE);
    EXPECT_EQ(OpenFiles(kReaderPath), 0);
    // The list is walked again: the reader now there is listed.
    EXPECT_EQ(Serial(0), "B-2");
}

struct TextCase {
    const char* name;
    // With no value the call for the string fails, which is not the same as an empty string,
    // though both are expected to give an empty text.
    std::optional<std::wstring> usbString;
    std::string expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of its
// raw bytes.
void PrintTo(const TextCase& c, std::ostream* out) { *out << c.name; }

class UsbStrings : public WindowsBackend, public ::testing::WithParamInterface<TextCase> {};

TEST_P(UsbStrings, BecomeSingleByteTexts) {
    // One string serves as both serial number and product, so the two conversions are held to the
    // same result.
    Api().Add(Interface{kReaderPath, kVendorId, 0x0008, GetParam().usbString, GetParam().usbString});
    CanaryBuffer<kTextCapacity> serial;
    CanaryBuffer<kTextCapacity> product;
    ASSERT_EQ(GetHidUsbDeviceSerialNumber(0, kVendorId, 0, serial.data(), kTextCapacity), KORVO_HID_OK);
    ASSERT_EQ(GetHidUsbDeviceProduct(0, kVendorId, 0, product.data(), kTextCapacity), KORVO_HID_OK);
    EXPECT_EQ(serial.text(), GetParam().expected);
    EXPECT_EQ(product.text(), GetParam().expected);
}

// Each character outside ASCII becomes one question mark: the two in the NonAscii case give
// "Z?rich-?7", of the same length. The longest string fills the capacity exactly, 126 characters
// and the zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, UsbStrings,
    ::testing::Values(TextCase{"Ascii", std::wstring(L"TLX8-0001 v2"), "TLX8-0001 v2"},
                      TextCase{"Empty", std::wstring(), ""}, TextCase{"NoneGiven", std::nullopt, ""},
                      TextCase{"NonAscii", std::wstring(L"Z\u00FCrich-\u20AC7"), "Z?rich-?7"},
                      TextCase{"LongestUsbString", std::wstring(126, L'S'), std::string(126, 'S')}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return info.param.name; });

struct OpenCase {
    const char* name;
    std::function<void(Interface&)> change;  // the interface, after it was listed
    HidStatus expected;
};

void PrintTo(const OpenCase& c, std::ostream* out) { *out << c.name; }

class OpenFailure : public WindowsBackend, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(OpenFailure, HasItsOwnStatusAndLeavesNothingOpen) {
    Interface reader{kReaderPath};
    // Set as the hook, so the change comes after the layer has listed the reader and while it is
    // opening it.
    reader.onOpen = GetParam().change;
    Api().Add(reader);
    // A value no open is expected to give: a failed open must leave the caller's handle as it was.
    uint32_t device = 77;
    EXPECT_EQ(HidUsbOpenDevice(&device, 0, kVendorId, 0, 0), GetParam().expected);
    EXPECT_EQ(device, 77u);
    EXPECT_EQ(OpenFiles(kReaderPath), 0);
}

// ERROR_GEN_FAILURE stands in two cases. With the interface still listed the status is
// KORVO_HID_FAILED, and with it gone KORVO_HID_NO_DEVICE, so a failed open has to look at the
// listing again. A length of 66 is one byte more than a report id and 64 bytes of data.
INSTANTIATE_TEST_SUITE_P(
    Cases, OpenFailure,
    ::testing::Values(
        OpenCase{"AccessDenied", [](Interface& i) { i.openError = ERROR_ACCESS_DENIED; }, KORVO_HID_ACCESS_DENIED},
        OpenCase{"HeldWithoutSharing", [](Interface& i) { i.openError = ERROR_SHARING_VIOLATION; },
                 KORVO_HID_ACCESS_DENIED},
        OpenCase{"GoneSinceListed",
                 [](Interface& i) {
                     i.listed = false;
                     // Here the error and the listing agree that the device is gone.
                     i.openError = ERROR_FILE_NOT_FOUND;
                 },
                 KORVO_HID_NO_DEVICE},
        OpenCase{"GoneWithAnotherError",
                 [](Interface& i) {
                     i.listed = false;
                     // The error says nothing of a missing device, so only the listing can.
                     i.openError = ERROR_GEN_FAILURE;
                 },
                 KORVO_HID_NO_DEVICE},
        OpenCase{"RefusedOtherwise", [](Interface& i) { i.openError = ERROR_GEN_FAILURE; }, KORVO_HID_FAILED},
        OpenCase{"AnotherReaderAtThePath", [](Interface& i) { i.serialNumber = L"OTHER"; }, KORVO_HID_NO_DEVICE},
        OpenCase{"AnotherProductAtThePath", [](Interface& i) { i.productId = 0x0009; }, KORVO_HID_NO_DEVICE},
        OpenCase{"InputReportTooLong", [](Interface& i) { i.inputLength = 66; }, KORVO_HID_FAILED},
        OpenCase{"OutputReportTooLong", [](Interface& i) { i.outputLength = 66; }, KORVO_HID_FAILED}),
    [](const ::testing::TestParamInfo<OpenCase>& info) { return info.param.name; });

struct WriteShapeCase {
    const char* name;
    USHORT outputLength;  // of the device's reports, with the report-id byte
    uint32_t length;
    uint32_t reportId;
    HidStatus expected;
    // Counts the report-id byte too, so 64 bytes of data give 65.
    int32_t expectedCount;
};

void PrintTo(const WriteShapeCase& c, std::ostream* out) { *out << c.name; }

class WriteShape : public WindowsBackend, public ::testing::WithParamInterface<WriteShapeCase> {};

TEST_P(WriteShape, IsOneReportOfTheDevicesLengthWithItsReportId) {
    const WriteShapeCase& c = GetParam();
    const uint32_t device = OpenOneReader([&](Interface& i) { i.outputLength = c.outputLength; });
    std::array<uint8_t, 64> report{};
    // The bytes run from 1 to 64 and none is zero, so data cannot be mistaken for padding.
    for (size_t i = 0; i < report.size(); ++i) report[i] = static_cast<uint8_t>(i + 1);
    // Starts at -1 so that a count of 0 is known to have been written by the call.
    int32_t count = -1;
    EXPECT_EQ(HidUsbWrite(device, report.data(), c.length, c.reportId, &count, 1000), c.expected);
    EXPECT_EQ(count, c.expectedCount);
    const std::vector<std::vector<uint8_t>> written = Reader([](Interface& i) { return i.written; });
    // A write refused for its shape must not reach the device at all, not even in part.
    if (c.expected != KORVO_HID_OK) {
        EXPECT_TRUE(written.empty());
    } else {
        ASSERT_EQ(written.size(), 1u);
        // Report id, data, then zeros up to the device's length. For 5 bytes with id 3 and a
        // length of 65, that is 03 01 02 03 04 05 followed by 59 zeros.
        std::vector<uint8_t> expected(c.outputLength, 0);
        expected[0] = static_cast<uint8_t>(c.reportId);
        std::copy_n(report.begin(), c.length, expected.begin() + 1);
        EXPECT_EQ(written[0], expected);
    }
    EXPECT_EQ(HidUsbCloseDevice(device), KORVO_HID_OK);
}

// A device with 9-byte reports takes 8 bytes of data after the id: 8 go through and 9 are an
// invalid argument. A device with an output length of 0 has no report to fill, and that is a
// failed write and not a bad argument.
INSTANTIATE_TEST_SUITE_P(
    Cases, WriteShape,
    ::testing::Values(WriteShapeCase{"WholeReport", 65, 64, 0, KORVO_HID_OK, 65},
                      WriteShapeCase{"NumberedAndPadded", 65, 5, 3, KORVO_HID_OK, 65},
                      WriteShapeCase{"ShortReportFilled", 9, 8, 0, KORVO_HID_OK, 9},
                      WriteShapeCase{"OneByte", 65, 1, 0, KORVO_HID_OK, 65},
                      WriteShapeCase{"LongerThanTheDevicesReport", 9, 9, 0, KORVO_HID_INVALID_ARGUMENT, 0},
                      WriteShapeCase{"DeviceWithoutOutputReports", 0, 1, 0, KORVO_HID_WRITE_FAILED, 0}),
    [](const ::testing::TestParamInfo<WriteShapeCase>& info) { return info.param.name; });

enum class Direction { Write, Read };

struct TransferCase {
    const char* name;
    Direction direction;
    Step step;
    bool unlisted;  // the interface is no longer listed when the transfer fails
    HidStatus expected;
    int32_t expectedCount;
    // Only a transfer still under way when its time runs out has anything to cancel. One that was
    // refused or has already ended must not be cancelled.
    int expectedCancels;
};

void PrintTo(const TransferCase& c, std::ostream* out) { *out << c.name; }

class TransferFailure : public WindowsBackend, public ::testing::WithParamInterface<TransferCase> {};

TEST_P(TransferFailure, HasItsOwnStatusAndCount) {
    const TransferCase& c = GetParam();
    const uint32_t device = OpenOneReader();
    // Scripted after the open, so the reader is found and opened normally and only the transfer
    // meets the failure or the missing listing.
    Reader([&](Interface& i) {
        (c.direction == Direction::Write ? i.writes : i.reads) = {c.step};
        i.listed = !c.unlisted;
        return 0;
    });
    uint8_t report[64] = {0x02};
    int32_t count = -1;
    // The pending cases run through the whole timeout, so it is kept to 20 ms.
    const HidStatus status = c.direction == Direction::Write ? HidUsbWrite(device, report, 64, 0, &count, 20)
                                                             : HidUsbRead(device, report, 64, 0, &count, 20);
    EXPECT_EQ(status, c.expected);
    EXPECT_EQ(count, c.expectedCount);
    EXPECT_EQ(Reader([](Interface& i) { return i.cancelled; }), c.expectedCancels);
    // The layer's buffer and OVERLAPPED must outlive the transfer, so it has to be over by the
    // time the call returns.
    EXPECT_EQ(Api().PendingWrites(kReaderPath) + Api().PendingReads(kReaderPath), 0u) << "a transfer left under way";
    EXPECT_EQ(HidUsbCloseDevice(device), KORVO_HID_OK);
}

constexpr Direction kWrite = Direction::Write;
constexpr Direction kRead = Direction::Read;

// The full write is 65 bytes, so 64 taken is still a failure, with 64 as its count.
// ERROR_DEVICE_NOT_CONNECTED means a lost device even while it is listed. ERROR_ACCESS_DENIED does
// so only because the interface is no longer listed, and ERROR_GEN_FAILURE with the interface
// still listed stays a plain read or write failure.
INSTANTIATE_TEST_SUITE_P(
    Cases, TransferFailure,
    ::testing::Values(TransferCase{"ShortWrite", kWrite, Step::Takes(30), false, KORVO_HID_WRITE_FAILED, 30, 0},
                      TransferCase{"OneByteShort", kWrite, Step::Takes(64), false, KORVO_HID_WRITE_FAILED, 64, 0},
                      TransferCase{"NothingTaken", kWrite, Step::Takes(0), false, KORVO_HID_WRITE_FAILED, 0, 0},
                      TransferCase{"WriteRefused", kWrite, Step::RefusedWith(ERROR_INVALID_PARAMETER), false,
                                   KORVO_HID_WRITE_FAILED, 0, 0},
                      TransferCase{"WriteFailedUnderWay", kWrite, Step::FailsWith(ERROR_GEN_FAILURE), false,
                                   KORVO_HID_WRITE_FAILED, 0, 0},
                      TransferCase{"UnpluggedWrite", kWrite, Step::FailsWith(ERROR_DEVICE_NOT_CONNECTED), false,
                                   KORVO_HID_DEVICE_GONE, 0, 0},
                      TransferCase{"WriteFailedAndNoLongerListed", kWrite, Step::FailsWith(ERROR_ACCESS_DENIED), true,
                                   KORVO_HID_DEVICE_GONE, 0, 0},
                      TransferCase{"NotTakenInTime", kWrite, Step::Pending(), false, KORVO_HID_TIMEOUT, 0, 1},
                      TransferCase{"NothingInTime", kRead, Step::Pending(), false, KORVO_HID_TIMEOUT, 0, 1},
                      TransferCase{"ReadRefused", kRead, Step::RefusedWith(ERROR_INVALID_USER_BUFFER), false,
                                   KORVO_HID_READ_FAILED, 0, 0},
                      TransferCase{"ReadFailedUnderWay", kRead, Step::FailsWith(ERROR_GEN_FAILURE), false,
                                   KORVO_HID_READ_FAILED, 0, 0},
                      TransferCase{"UnpluggedRead", kRead, Step::FailsWith(ERROR_DEVICE_NOT_CONNECTED), false,
                                   KORVO_HID_DEVICE_GONE, 0, 0},
                      TransferCase{"ReadFailedAndNoLongerListed", kRead, Step::FailsWith(ERROR_ACCESS_DENIED), true,
                                   KORVO_HID_DEVICE_GONE, 0, 0}),
    [](const ::testing::TestParamInfo<TransferCase>& info) { return info.param.name; });

// A transfer that the timeout or a close cancels, and that may have gone
// through just before the cancel reached it.
struct CancelCase {
    const char* name;
    Direction direction;
    bool byClose;  // else by the timeout
    // Either pending, so that the cancel aborts it, or racing, so that it completes as the cancel
    // arrives.
    Step step;
    HidStatus expected;
    int32_t expectedCount;
    std::vector<uint8_t> expectedReport;  // what a read placed
};

void PrintTo(const CancelCase& c, std::ostream* out) { *out << c.name; }

class CancelledTransfer : public WindowsBackend, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(CancelledTransfer, KeepsWhatWentThroughBeforeTheCancel) {
    const CancelCase& c = GetParam();
    // The single step is in place before the reader is opened, so the first transfer takes it.
    const uint32_t device =
        OpenOneReader([&](Interface& i) { (c.direction == Direction::Write ? i.writes : i.reads) = {c.step}; });
    const uint8_t report[64] = {0x02, 0x41, 0x03};
    uint8_t buffer[64] = {};
    int32_t count = -1;
    // Captures by reference: in the close cases it runs on the other thread, and its results may
    // be read only after the join.
    const auto transfer = [&](uint32_t timeoutMs) {
        return c.direction == Direction::Write ? HidUsbWrite(device, report, 64, 0, &count, timeoutMs)
                                               : HidUsbRead(device, buffer, 64, 0, &count, timeoutMs);
    };
    HidStatus status = KORVO_HID_FAILED;
    if (c.byClose) {
        // The timeout is far longer than the test, so the close is what ends the transfer. The
        // loop below holds the close back until the transfer is pending; an earlier close could
        // find nothing to cancel.
        std::thread waiting([&] { status = transfer(kNoEnd); });
        while (Api().PendingReads(kReaderPath) + Api().PendingWrites(kReaderPath) == 0) std::this_thread::yield();
        EXPECT_EQ(HidUsbCloseDevice(device), KORVO_HID_OK);
        waiting.join();
    } else {
        status = transfer(20);
        EXPECT_EQ(HidUsbCloseDevice(device), KORVO_HID_OK);
    }
    EXPECT_EQ(status, c.expected);
    EXPECT_EQ(count, c.expectedCount);
    // Filled up with zeros to 64 bytes, so the check also shows that nothing was placed behind the
    // report. For a write or an aborted read the whole buffer has to be zero.
    std::vector<uint8_t> expectedBuffer = c.expectedReport;
    expectedBuffer.resize(sizeof buffer);
    EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + sizeof buffer), expectedBuffer);
    // A racing transfer is counted as cancelled too, which shows that its result came through the
    // cancel and not before it.
    EXPECT_EQ(Reader([](Interface& i) { return i.cancelled; }), 1);
    EXPECT_EQ(Api().PendingWrites(kReaderPath) + Api().PendingReads(kReaderPath), 0u) << "a transfer left under way";
}

// As the device sends it, with a report id of 0 in front. The caller gets the 4 bytes behind that
// id, as in kPlaced.
const std::vector<uint8_t> kArrived = {0x00, 0x02, 0x48, 0x03, 0x5A};
const std::vector<uint8_t> kPlaced = {0x02, 0x48, 0x03, 0x5A};

// Whatever completed wins over the reason for the cancel: a report that came in, or all 65 bytes
// taken, is KORVO_HID_OK after a timeout and after a close alike. With 64 of 65 taken the write
// has failed, but the count is kept. Only when nothing went through does the status name the
// cause, KORVO_HID_TIMEOUT or KORVO_HID_NOT_OPEN.
INSTANTIATE_TEST_SUITE_P(
    Cases, CancelledTransfer,
    ::testing::Values(
        CancelCase{"ReportInAsTheTimeoutCancels", kRead, false, Step::ReportAsCancelled(kArrived), KORVO_HID_OK, 4,
                   kPlaced},
        CancelCase{"NoReportBeforeTheTimeout", kRead, false, Step::Pending(), KORVO_HID_TIMEOUT, 0, {}},
        CancelCase{"ReportInAsTheCloseCancels", kRead, true, Step::ReportAsCancelled(kArrived), KORVO_HID_OK, 4,
                   kPlaced},
        CancelCase{"NoReportBeforeTheClose", kRead, true, Step::Pending(), KORVO_HID_NOT_OPEN, 0, {}},
        CancelCase{"TakenAsTheTimeoutCancels", kWrite, false, Step::TakesAsCancelled(65), KORVO_HID_OK, 65, {}},
        CancelCase{"OneByteShortAsTheTimeoutCancels",
                   kWrite,
                   false,
                   Step::TakesAsCancelled(64),
                   KORVO_HID_WRITE_FAILED,
                   64,
                   {}},
        CancelCase{"NotTakenBeforeTheTimeout", kWrite, false, Step::Pending(), KORVO_HID_TIMEOUT, 0, {}},
        CancelCase{"TakenAsTheCloseCancels", kWrite, true, Step::TakesAsCancelled(65), KORVO_HID_OK, 65, {}},
        CancelCase{"NotTakenBeforeTheClose", kWrite, true, Step::Pending(), KORVO_HID_NOT_OPEN, 0, {}}),
    [](const ::testing::TestParamInfo<CancelCase>& info) { return info.param.name; });

TEST_F(WindowsBackend, ReadGivesTheReportWithoutAZeroReportIdAndAtMostTheLengthAskedFor) {
    const uint32_t device = OpenOneReader();
    // Byte 0 stays 0 as the report id, and the data runs from 0x41 to 0x80, so a shift by one byte
    // would be seen.
    std::vector<uint8_t> report(65);
    for (size_t i = 1; i < report.size(); ++i) report[i] = static_cast<uint8_t>(0x40 + i);
    Reader([&](Interface& i) {
        // Three reads take these in turn: one cut short, one whole, and one with a report id that
        // is not zero.
        i.reads = {Step::Report(report), Step::Report(report), Step::Report({0x05, 0x02, 0x41, 0x03})};
        return 0;
    });

    CanaryBuffer<16> cut;
    int32_t count = -1;
    // Of the 64 data bytes only the first 10 are asked for. The rest of the buffer must stay as it
    // was.
    ASSERT_EQ(HidUsbRead(device, reinterpret_cast<uint8_t*>(cut.data()), 10, 0, &count, 100), KORVO_HID_OK);
    EXPECT_EQ(count, 10);
    EXPECT_TRUE(std::equal(report.begin() + 1, report.begin() + 11, reinterpret_cast<uint8_t*>(cut.data())));
    EXPECT_TRUE(cut.untouchedFrom(10));

    uint8_t whole[64] = {};
    ASSERT_EQ(HidUsbRead(device, whole, 64, 0, &count, 100), KORVO_HID_OK);
    EXPECT_EQ(count, 64);
    // The 54 bytes cut from the first report are dropped and not kept for this read. If they were,
    // it would begin with 0x4B instead of 0x41.
    EXPECT_TRUE(std::equal(whole, whole + 64, report.begin() + 1));

    // A numbered report keeps its report id in front.
    uint8_t numbered[64] = {};
    ASSERT_EQ(HidUsbRead(device, numbered, 64, 0, &count, 100), KORVO_HID_OK);
    // Only 4 bytes came in, id included, so the count follows what arrived and not the 65 bytes
    // asked of the device.
    EXPECT_EQ(count, 4);
    EXPECT_EQ(std::vector<uint8_t>(numbered, numbered + 4), std::vector<uint8_t>({0x05, 0x02, 0x41, 0x03}));

    // Every read asked for the length the device's capabilities give.
    EXPECT_EQ(Reader([](Interface& i) { return i.readLengths; }), std::vector<DWORD>(3, 65));
    EXPECT_EQ(HidUsbCloseDevice(device), KORVO_HID_OK);
}

// Reads on another thread; the result is there once the thread is joined.
struct BackgroundRead {
    // The thread keeps a pointer to this object, so the object must stay where it is until Join
    // has returned.
    explicit BackgroundRead(uint32_t device)
        : thread([this, device] { status = HidUsbRead(device, buffer, sizeof buffer, 0, &count, kNoEnd); }) {}
    // Has to be called before the object goes: destroying a std::thread that was not joined ends
    // the program.
    void Join() { thread.join(); }

    HidStatus status = KORVO_HID_FAILED;
    int32_t count = -1;
    uint8_t buffer[64] = {};
    // Must stay the last member. Members are initialised in the order declared, and the thread
    // writes to those above as soon as it starts.
    std::thread thread;
};

TEST_F(WindowsBackend, AReportArrivingWhileAReadWaitsEndsIt) {
    const uint32_t device = OpenOneReader();
    BackgroundRead read(device);
    // CompleteRead does nothing when no read is pending, and the read would then wait out its ten
    // minutes.
    Api().AwaitPendingReads(kReaderPath, 1);
    Api().CompleteRead(kReaderPath, {0x00, 0x02, 0x48, 0x03, 0x00});
    read.Join();
    EXPECT_EQ(read.status, KORVO_HID_OK);
    EXPECT_EQ(read.count, 4);
    // The zero at the end is data and is counted; only the leading report id is taken off.
    EXPECT_EQ(std::vector<uint8_t>(read.buffer, read.buffer + 4), std::vector<uint8_t>({0x02, 0x48, 0x03, 0x00}));
    EXPECT_EQ(HidUsbCloseDevice(device), KORVO_HID_OK);
}

TEST_F(WindowsBackend, AWriteGoesOutWhileAReadWaits) {
    const uint32_t device = OpenOneReader();
    BackgroundRead read(device);
    Api().AwaitPendingReads(kReaderPath, 1);

    const uint8_t report[64] = {0x02, 0x41, 0x03};
    int32_t count = -1;
    // The write's script is empty, so it completes at once. It has to get through while the read
    // is still waiting, which a lock held for the length of a read would prevent.
    EXPECT_EQ(HidUsbWrite(device, report, 64, 0, &count, 1000), KORVO_HID_OK);
    EXPECT_EQ(count, 65);
    EXPECT_EQ(Api().PendingReads(kReaderPath), 1u) << "the read ended with the write";

    // Ends the read so that the join can return.
    Api().CompleteRead(kReaderPath, {0x00, 0x02, 0x41, 0x03});
    read.Join();
    EXPECT_EQ(read.status, KORVO_HID_OK);
    EXPECT_EQ(HidUsbCloseDevice(device), KORVO_HID_OK);
}

TEST_F(WindowsBackend, CloseEndsAReadUnderWayAndClosesTheFile) {
    const uint32_t device = OpenOneReader();
    BackgroundRead read(device);
    // The close has to find the read under way; otherwise there would be no cancel to count.
    Api().AwaitPendingReads(kReaderPath, 1);
    EXPECT_EQ(HidUsbCloseDevice(device), KORVO_HID_OK);
    read.Join();
    // The file goes with the last call that used it.
    EXPECT_EQ(OpenFiles(kReaderPath), 0);
    // The status tells a close from a timeout, although both cancel the read in the same way.
    EXPECT_EQ(read.status, KORVO_HID_NOT_OPEN);
    EXPECT_EQ(read.count, 0);
    EXPECT_EQ(Reader([](Interface& i) { return i.cancelled; }), 1);
    EXPECT_EQ(Api().PendingReads(kReaderPath), 0u);
}

TEST_F(WindowsBackend, AWaitingReadIsOneWaitForItsWholeTimeoutThatTheCloseEnds) {
    const uint32_t device = OpenOneReader();
    BackgroundRead read(device);
    Api().AwaitPendingReads(kReaderPath, 1);
    // Time for a read that woke on a period, to look whether it was closed, to wake many times.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(HidUsbCloseDevice(device), KORVO_HID_OK);
    read.Join();
    EXPECT_EQ(read.status, KORVO_HID_NOT_OPEN);
    // One entry, equal to the full timeout, means the read slept in a single wait. A read that
    // woke every 10 ms would have left several shorter ones.
    EXPECT_EQ(Reader([](Interface& i) { return i.waitTimeouts; }), std::vector<DWORD>{kNoEnd});
    // The close event is second in the fake's wait, so index 1 means that the close, and not a
    // completion, woke the read.
    EXPECT_EQ(Reader([](Interface& i) { return i.wakes; }), std::vector<DWORD>{WAIT_OBJECT_0 + 1})
        << "not woken by the close";
}

TEST_F(WindowsBackend, AReaderUnpluggedDuringAReadStaysGoneUntilClosed) {
    const uint32_t device = OpenOneReader();
    BackgroundRead read(device);
    Api().AwaitPendingReads(kReaderPath, 1);
    // Unlisted before the read fails, so the listing already agrees when the failure is looked
    // into.
    Reader([](Interface& i) { return i.listed = false; });
    Api().FailRead(kReaderPath, ERROR_DEVICE_NOT_CONNECTED);
    read.Join();
    EXPECT_EQ(read.status, KORVO_HID_DEVICE_GONE);

    // Another reader may come back at the same path; this handle is not it.
    Reader([](Interface& i) { return i.listed = true; });
    const uint8_t report[64] = {};
    uint8_t buffer[64] = {};
    // The reader is listed again and the fake would accept the write, so this status has to come
    // from what the handle remembers. The count pointer may be null.
    EXPECT_EQ(HidUsbWrite(device, report, 64, 0, nullptr, 100), KORVO_HID_DEVICE_GONE);
    EXPECT_EQ(HidUsbRead(device, buffer, 64, 0, nullptr, 100), KORVO_HID_DEVICE_GONE);
    // Neither call reached the device: nothing was written, and the only read on record is the one
    // that failed.
    EXPECT_TRUE(Reader([](Interface& i) { return i.written.empty(); }));
    EXPECT_EQ(Reader([](Interface& i) { return i.readLengths.size(); }), 1u);

    // A handle whose device is gone still has to be closed, and closing it succeeds and releases
    // the file.
    EXPECT_EQ(HidUsbCloseDevice(device), KORVO_HID_OK);
    EXPECT_EQ(OpenFiles(kReaderPath), 0);
}

}  // namespace

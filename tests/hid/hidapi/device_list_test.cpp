// The HID layer's device list on the hidapi backend: when it walks the bus,
// what it serves without walking, and what a query costs.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "allocation_counter.h"
#include "fake_hid_api.h"
#include "hid/KorvoUsbHid.h"

namespace {

using fake_hidapi::Api;
using fake_hidapi::Interface;
using fake_hidapi::kVendorId;

std::wstring SerialOf(int i) { return L"R-" + std::to_wstring(i); }

// `count` readers at /dev/hidraw0, /dev/hidraw1, ...
std::vector<Interface> Readers(int count) {
    std::vector<Interface> readers;
    for (int i = 0; i < count; ++i) readers.push_back(Interface{"/dev/hidraw" + std::to_string(i), SerialOf(i)});
    return readers;
}

// The index of `serial` as a host finds it: asking index after index.
int32_t IndexOf(const std::wstring& serial) {
    // Narrowing character by character works because the serial numbers here are plain ASCII.
    const std::string wanted(serial.begin(), serial.end());
    char text[tlx8::TEXT_BUFFER_SIZE];
    for (int32_t index = 0;; ++index) {
        // The first failing status ends the search, so an absent serial costs one query more than
        // there are readers.
        if (GetHidUsbDeviceSerialNumber(index, kVendorId, 0, text, sizeof text) != KORVO_HID_OK) return -1;
        if (wanted == text) return index;
    }
}

// The HID functions take no context argument, so their state is shared across the process.
// Emptying the fake bus before and after each test keeps readers from leaking into the next.
class HidapiDeviceList : public ::testing::Test {
protected:
    void SetUp() override { Api().Clear(); }
    void TearDown() override { Api().Clear(); }
};

TEST_F(HidapiDeviceList, ALookupAmong64ReadersWalksOnceAndOnceMoreAfterAChange) {
    const std::vector<Interface> readers = Readers(64);
    Api().Plug(readers);
    // Indexes follow the order of the paths as texts: hidraw10 before hidraw2.
    std::vector<std::string> paths;
    for (const Interface& reader : readers) paths.push_back(reader.path);
    std::sort(paths.begin(), paths.end());
    // R-9 is at hidraw9, which sorts last of the 64 and gets index 63, while R-63 at hidraw63 gets
    // index 60.
    const auto expectedIndex = [&](int i) {
        return static_cast<int32_t>(std::find(paths.begin(), paths.end(), readers[i].path) - paths.begin());
    };

    // Walks are measured from here, as earlier tests may have added to the counter.
    const int before = Api().Walks();
    EXPECT_EQ(IndexOf(SerialOf(9)), expectedIndex(9));
    EXPECT_EQ(IndexOf(SerialOf(63)), expectedIndex(63));
    EXPECT_EQ(IndexOf(L"absent"), -1);
    // The searches took 64, 61 and 65 queries, and a single walk served all 190.
    EXPECT_EQ(Api().Walks(), before + 1);

    // The readers stay the same, so the announcement alone must cause the second walk, which then
    // serves both queries below.
    Api().AnnounceChange();
    EXPECT_EQ(IndexOf(SerialOf(63)), expectedIndex(63));
    EXPECT_EQ(GetHidUsbDeviceCount(kVendorId, 0), 64);
    EXPECT_EQ(Api().Walks(), before + 2);
    EXPECT_FALSE(Api().WalkedBeforeWatching());
    // hidapi returns each enumeration as a linked list that its caller must free.
    EXPECT_EQ(Api().ListsNotFreed(), 0u);
}

TEST_F(HidapiDeviceList, ReadersPluggedInOrOutAreSeenByTheNextQuery) {
    char text[tlx8::TEXT_BUFFER_SIZE];
    Api().Plug({Interface{"/dev/hidraw3", L"C"}, Interface{"/dev/hidraw5", L"E"}});
    EXPECT_EQ(GetHidUsbDeviceCount(kVendorId, 0), 2);

    // Plug takes the complete new set, not an addition, so C and E are given again. The path
    // hidraw1 sorts first and moves them up by one index.
    Api().Plug({Interface{"/dev/hidraw1", L"A"}, Interface{"/dev/hidraw3", L"C"}, Interface{"/dev/hidraw5", L"E"}});
    ASSERT_EQ(GetHidUsbDeviceSerialNumber(0, kVendorId, 0, text, sizeof text), KORVO_HID_OK);
    EXPECT_STREQ(text, "A");
    EXPECT_EQ(GetHidUsbDeviceCount(kVendorId, 0), 3);

    Api().Plug({Interface{"/dev/hidraw5", L"E"}});
    uint32_t device = 0;
    // Index 0 last named A, which is now gone. The open must report no device instead of opening
    // E, which the next query then finds at index 0.
    EXPECT_EQ(HidUsbOpenDevice(&device, 0, kVendorId, 0, 1), KORVO_HID_NO_DEVICE);
    ASSERT_EQ(GetHidUsbDeviceSerialNumber(0, kVendorId, 0, text, sizeof text), KORVO_HID_OK);
    EXPECT_STREQ(text, "E");

    Api().Plug({});
    EXPECT_EQ(GetHidUsbDeviceCount(kVendorId, 0), 0);
}

TEST_F(HidapiDeviceList, QueriesServedFromTheListAllocateNothing) {
    Api().Plug(Readers(64));
    ASSERT_EQ(GetHidUsbDeviceCount(kVendorId, 0), 64);  // the walk
    const int walks = Api().Walks();

    char serial[tlx8::TEXT_BUFFER_SIZE] = "";
    char product[tlx8::TEXT_BUFFER_SIZE] = "";
    // Only the four queries run between the two counter readings. Their results are kept in locals
    // and checked afterwards, so that allocations made by the checks are not counted.
    const uint64_t before = AllocationsSoFar();
    const int32_t count = GetHidUsbDeviceCount(kVendorId, 0x0008);
    const HidStatus serialStatus = GetHidUsbDeviceSerialNumber(63, kVendorId, 0, serial, sizeof serial);
    // All 64 readers share product 0x0008, so 63 is the last index here too.
    const HidStatus productStatus = GetHidUsbDeviceProduct(63, kVendorId, 0x0008, product, sizeof product);
    const HidStatus pastTheEnd = GetHidUsbDeviceSerialNumber(64, kVendorId, 0, serial, sizeof serial);
    const uint64_t allocations = AllocationsSoFar() - before;

    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(Api().Walks(), walks);
    EXPECT_EQ(count, 64);
    EXPECT_EQ(serialStatus, KORVO_HID_OK);
    EXPECT_EQ(productStatus, KORVO_HID_OK);
    EXPECT_STREQ(product, "Reader");
    EXPECT_EQ(pastTheEnd, KORVO_HID_NO_DEVICE);
}

TEST_F(HidapiDeviceList, SeveralThreadsQueryAndOpenWhileReadersComeAndGo) {
    const std::vector<Interface> two = Readers(2);
    const std::vector<Interface> five = Readers(5);
    Api().Plug(five);
    std::atomic<bool> done{false};
    std::thread plugging([&] {
        // Swaps the whole set 200 times. The last pass, 199, is odd and leaves five readers
        // plugged in.
        for (int i = 0; i < 200; ++i) Api().Plug(i % 2 == 0 ? two : five);
        done = true;
    });

    std::atomic<int> unexpected{0};
    std::vector<std::thread> hosts;
    for (int t = 0; t < 3; ++t) {
        // Captures t by value, since the loop changes it while earlier threads are running.
        hosts.emplace_back([&, t] {
            char text[tlx8::TEXT_BUFFER_SIZE];
            while (!done) {
                const int32_t count = GetHidUsbDeviceCount(kVendorId, 0);
                // A count must come from one complete set: 3 or 4 would mean a list seen half
                // replaced.
                if (count != 2 && count != 5) ++unexpected;
                // Index 4 is hidraw4 among five readers and nothing among two. The set may change
                // after the count was taken, so either status is fine, but OK must come with R-4.
                const HidStatus text4 = GetHidUsbDeviceSerialNumber(4, kVendorId, 0, text, sizeof text);
                if (text4 != KORVO_HID_OK && text4 != KORVO_HID_NO_DEVICE) ++unexpected;
                if (text4 == KORVO_HID_OK && std::strcmp(text, "R-4") != 0) ++unexpected;
                uint32_t device = 0;
                const HidStatus opened = HidUsbOpenDevice(&device, 0, kVendorId, 0, static_cast<uint32_t>(t + 1));
                if (opened == KORVO_HID_OK) {
                    // A handle that was opened must close with OK even if its reader was unplugged
                    // in the meantime.
                    if (HidUsbCloseDevice(device) != KORVO_HID_OK) ++unexpected;
                } else if (opened != KORVO_HID_NO_DEVICE) {
                    ++unexpected;
                }
            }
        });
    }
    plugging.join();
    for (std::thread& host : hosts) host.join();
    EXPECT_EQ(unexpected, 0);
    // Every successful open was followed by a close, so no node may still be held.
    for (const Interface& reader : five) EXPECT_EQ(Api().NodeAt(reader.path).openDevices, 0) << reader.path;
    EXPECT_EQ(Api().ListsNotFreed(), 0u);
}

}  // namespace

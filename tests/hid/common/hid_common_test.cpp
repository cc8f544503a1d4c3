/*
 * Checks the parts of the HID layer that need no particular backend, using plain values and a
 * scripted backend, with no USB device. Devices take one path here: a walk returns them, they are
 * filtered by vendor and sorted by path, and an index then counts within the product asked for.
 * Open connections are kept in a table under handles that must go dead for good once removed. The
 * device list tests count walks of the bus, so the order of the queries inside each of them
 * matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "canary.h"
#include "hid/common/device_list.h"
#include "hid/common/device_selection.h"
#include "hid/common/handle_table.h"
#include "hid/common/text_copy.h"

using korvo_hid::DeviceInfo;

namespace {

TEST(CopyText, WritesSingleByteTextAlwaysTerminated) {
    struct Case {
        std::wstring source;
        uint32_t capacity;
        HidStatus status;
        std::string text;
    };
    // The capacity includes the terminator: ABCDEF fits in 7, while 6 keeps five characters, still
    // ends the text and reports the cut. The wide characters beyond ASCII and the embedded NUL
    // each become one question mark, so no C string ends early.
    const Case cases[] = {
        {L"TLX8-0001", 126, KORVO_HID_OK, "TLX8-0001"},
        {L"", 126, KORVO_HID_OK, ""},
        {L"Gr\u00FC\u00DFe \u20AC", 126, KORVO_HID_OK, "Gr??e ?"},
        {L"ABCDEF", 7, KORVO_HID_OK, "ABCDEF"},
        {L"ABCDEF", 6, KORVO_HID_BUFFER_TOO_SMALL, "ABCDE"},
        {L"ABCDEF", 1, KORVO_HID_BUFFER_TOO_SMALL, ""},
        {std::wstring(L"A\0B", 3), 126, KORVO_HID_OK, "A?B"},
    };
    for (const Case& c : cases) {
        CanaryBuffer<130> dest;
        EXPECT_EQ(korvo_hid::CopyText(c.source, dest.data(), c.capacity), c.status) << c.text;
        EXPECT_EQ(dest.text(), c.text);
        // Bytes after the terminator must stay as they were, even with a capacity of 126 and a
        // short text: the rest of the buffer is not padded.
        EXPECT_TRUE(dest.untouchedFrom(c.text.size() + 1)) << c.text;
    }
}

TEST(CopyText, RefusesNoRoomAtAll) {
    CanaryBuffer<4> dest;
    // Capacity 0 has no room even for the terminator, so it counts as an invalid argument, not as
    // a buffer that is too small.
    EXPECT_EQ(korvo_hid::CopyText(L"A", dest.data(), 0), KORVO_HID_INVALID_ARGUMENT);
    EXPECT_EQ(korvo_hid::CopyText(L"A", nullptr, 4), KORVO_HID_INVALID_ARGUMENT);
    EXPECT_TRUE(dest.untouchedFrom(0));
}

DeviceInfo Device(const std::string& path, uint16_t vendor, uint16_t product, const std::wstring& serial = L"") {
    DeviceInfo d;
    d.path = path;
    d.vendorId = vendor;
    d.productId = product;
    d.serialNumber = serial;
    return d;
}

std::vector<std::string> Paths(const std::vector<DeviceInfo>& devices) {
    std::vector<std::string> result;
    for (const DeviceInfo& d : devices) result.push_back(d.path);
    return result;
}

TEST(DeviceSelection, KeepsTheVendorOrderedByPathAndCountsWithinAProduct) {
    // The input is out of order and hidraw0 belongs to another vendor, so the result depends on
    // both the filter and the sort.
    const std::vector<DeviceInfo> sorted =
        korvo_hid::SortedByPath({Device("/dev/hidraw3", 0x23E7, 0x0008), Device("/dev/hidraw1", 0x23E7, 0x0009),
                                 Device("/dev/hidraw0", 0x1234, 0x0008), Device("/dev/hidraw2", 0x23E7, 0x0008),
                                 Device("/dev/hidraw10", 0x23E7, 0x0008)},
                                0x23E7);
    // Ordered as texts: an index names the same device in every call.
    EXPECT_EQ(Paths(sorted),
              (std::vector<std::string>{"/dev/hidraw1", "/dev/hidraw10", "/dev/hidraw2", "/dev/hidraw3"}));
    EXPECT_TRUE(korvo_hid::SortedByPath(sorted, 0x9999).empty());

    const korvo_hid::DeviceSelection selection(sorted);
    // Product 0 selects every product. Product 0x0008 has hidraw10, hidraw2 and hidraw3, hence 3.
    EXPECT_EQ(selection.Count(0), 4u);
    EXPECT_EQ(selection.Count(0x0008), 3u);
    EXPECT_EQ(selection.Count(0x0777), 0u);

    struct Case {
        uint16_t product;
        int64_t index;
        const char* path;  // null: none
    };
    // An index counts within the chosen product: hidraw3 is at 3 among all products but at 2
    // within 0x0008, where 3 is already past the end.
    const Case cases[] = {
        {0, 0, "/dev/hidraw1"},       {0, 3, "/dev/hidraw3"},      {0, 4, nullptr},
        {0x0008, 0, "/dev/hidraw10"}, {0x0008, 2, "/dev/hidraw3"}, {0x0008, 3, nullptr},
        {0x0009, 0, "/dev/hidraw1"},  {0x0777, 0, nullptr},        {0, -1, nullptr},
    };
    for (const Case& c : cases) {
        const DeviceInfo* found = selection.At(c.product, c.index);
        if (c.path == nullptr) {
            EXPECT_EQ(found, nullptr) << c.product << " " << c.index;
        } else {
            // An ASSERT, because the next line dereferences the pointer.
            ASSERT_NE(found, nullptr) << c.product << " " << c.index;
            EXPECT_EQ(found->path, c.path);
        }
    }
}

// Many devices of products in runs and interleaved, paths out of order: every
// index of every selection names the device that a walk of the sorted list
// in path order finds there.
TEST(DeviceSelection, EveryIndexOfEverySelectionIsTheOneAWalkFinds) {
    std::vector<DeviceInfo> devices;
    for (int i = 0; i < 300; ++i) {
        // Every seventh device gets product 0xFFFF and the others get 1 to 4. 37 and 300 share no
        // factor, so the 300 paths are all different: i = 1 gives hidraw37 with product 2.
        const auto product = static_cast<uint16_t>(i % 7 == 0 ? 0xFFFF : 1 + (i * 5) % 4);
        devices.push_back(Device("/dev/hidraw" + std::to_string((i * 37) % 300), 0x23E7, product));
    }
    const std::vector<DeviceInfo> sorted = korvo_hid::SortedByPath(devices, 0x23E7);
    const korvo_hid::DeviceSelection selection(sorted);
    for (const uint16_t product :
         {uint16_t{0}, uint16_t{1}, uint16_t{2}, uint16_t{3}, uint16_t{4}, uint16_t{5}, uint16_t{0xFFFF}}) {
        // The plain model to compare with: product 0 takes every device, and product 5, which no
        // device has, leaves this empty.
        std::vector<const DeviceInfo*> walked;
        for (const DeviceInfo& device : sorted) {
            if (product == 0 || device.productId == product) walked.push_back(&device);
        }
        EXPECT_EQ(selection.Count(product), walked.size()) << product;
        for (size_t index = 0; index < walked.size(); ++index) {
            const DeviceInfo* found = selection.At(product, static_cast<int64_t>(index));
            ASSERT_NE(found, nullptr) << product << " " << index;
            EXPECT_EQ(found->path, walked[index]->path) << product << " " << index;
        }
        // One past the last, and far past it.
        EXPECT_EQ(selection.At(product, static_cast<int64_t>(walked.size())), nullptr) << product;
        // The extremes catch an index narrowed before its range check: cut to 32 bits, INT64_MIN
        // would become 0 and could name a real device.
        EXPECT_EQ(selection.At(product, INT64_MAX), nullptr) << product;
        EXPECT_EQ(selection.At(product, INT64_MIN), nullptr) << product;
    }
    const korvo_hid::DeviceSelection none;
    EXPECT_EQ(none.Count(0), 0u);
    EXPECT_EQ(none.At(0, 0), nullptr);
}

TEST(DeviceSelection, AnOpenedDeviceIsTheListedOneWhenVendorProductAndSerialAgree) {
    DeviceInfo listed = Device("/dev/hidraw0", 0x23E7, 0x0008, L"A-1");
    // The product text is not part of the identity, so setting it must not prevent the match
    // below.
    listed.product = L"Reader";
    EXPECT_TRUE(korvo_hid::SameDevice(listed, {0x23E7, 0x0008, L"A-1"}));
    EXPECT_FALSE(korvo_hid::SameDevice(listed, {0x23E8, 0x0008, L"A-1"}));
    EXPECT_FALSE(korvo_hid::SameDevice(listed, {0x23E7, 0x0009, L"A-1"}));
    EXPECT_FALSE(korvo_hid::SameDevice(listed, {0x23E7, 0x0008, L"A-2"}));
    // An empty serial number is no wildcard: it differs from A-1 like any other text.
    EXPECT_FALSE(korvo_hid::SameDevice(listed, {0x23E7, 0x0008, L""}));
}

// Does no I/O and leaves the count arguments alone; the table tests need only objects to store and
// compare.
class NullConnection : public korvo_hid::Connection {
public:
    HidStatus Write(const uint8_t*, uint32_t, uint8_t, uint32_t, int32_t&) override { return KORVO_HID_OK; }
    HidStatus Read(uint8_t*, uint32_t, uint32_t, int32_t&) override { return KORVO_HID_OK; }
    void Close() override {}
};

using korvo_hid::HandleTable;

TEST(HandleTable, ReusesTheLowestFreeSlotUnderANewHandle) {
    HandleTable table;
    uint32_t first = 0, second = 0, third = 0;
    ASSERT_EQ(table.Add(std::make_shared<NullConnection>(), first), KORVO_HID_OK);
    ASSERT_EQ(table.Add(std::make_shared<NullConnection>(), second), KORVO_HID_OK);
    EXPECT_NE(first, 0u);
    EXPECT_NE(second, 0u);
    EXPECT_NE(first, second);
    const auto connection = table.Find(first);
    EXPECT_NE(connection, nullptr);
    // Remove returns the connection itself, so the caller still holds it after the handle is dead.
    EXPECT_EQ(table.Remove(first), connection);
    EXPECT_EQ(table.Find(first), nullptr);
    ASSERT_EQ(table.Add(std::make_shared<NullConnection>(), third), KORVO_HID_OK);
    EXPECT_NE(third, first);
    EXPECT_NE(third, second);
    // The low kSlotBits bits of a handle name its slot, and the bits above tell one use of the
    // slot from another. Equal low bits in two different handles show that the freed slot was
    // taken again.
    EXPECT_EQ(third % (1u << HandleTable::kSlotBits), first % (1u << HandleTable::kSlotBits));
    // The slot of first is occupied again by third, so the old handle must neither find nor remove
    // the newcomer.
    EXPECT_EQ(table.Find(first), nullptr);
    EXPECT_EQ(table.Remove(first), nullptr);
    EXPECT_NE(table.Find(third), nullptr);
    EXPECT_NE(table.Find(second), nullptr);
}

TEST(HandleTable, AClosedHandleNamesNothingThroughManyReopens) {
    HandleTable table;
    uint32_t keep = 0;  // holds the lowest slot: the cycle below runs in the next
    ASSERT_EQ(table.Add(std::make_shared<NullConnection>(), keep), KORVO_HID_OK);
    uint32_t firstClosed = 0, previous = 0;
    // Each pass reuses the same slot, so the handles differ only above the slot bits. 100000
    // distinct values need 17 bits there, as 16 would run out after 65536.
    for (int i = 0; i < 100000; ++i) {
        uint32_t handle = 0;
        ASSERT_EQ(table.Add(std::make_shared<NullConnection>(), handle), KORVO_HID_OK);
        ASSERT_NE(handle, 0u);
        ASSERT_GT(handle, previous) << "reopen " << i;  // never a handle given out before
        ASSERT_NE(table.Remove(handle), nullptr);
        if (i == 0) firstClosed = handle;
        previous = handle;
    }
    EXPECT_EQ(table.Find(firstClosed), nullptr);
    EXPECT_EQ(table.Find(previous), nullptr);
    EXPECT_NE(table.Find(keep), nullptr);
}

TEST(HandleTable, UnknownHandlesFindNothing) {
    HandleTable table;
    uint32_t open = 0;
    ASSERT_EQ(table.Add(std::make_shared<NullConnection>(), open), KORVO_HID_OK);
    const uint32_t slotMask = (1u << HandleTable::kSlotBits) - 1;
    // Apart from zero and all ones, these are near misses of the open handle: its slot number
    // alone, the same slot one use later or earlier, the next slot, and the highest slot number.
    const uint32_t unknown[] = {
        0u,
        open & slotMask,
        open + (1u << HandleTable::kSlotBits),
        open - (1u << HandleTable::kSlotBits),
        open + 1,
        open | slotMask,
        0xFFFFFFFFu,
    };
    for (const uint32_t handle : unknown) {
        EXPECT_EQ(table.Find(handle), nullptr) << handle;
        EXPECT_EQ(table.Remove(handle), nullptr) << handle;
    }
    // The failed removals above must not have closed the real handle.
    EXPECT_NE(table.Find(open), nullptr);
}

TEST(HandleTable, FullTableRefusesAnotherDevice) {
    HandleTable table;
    std::vector<uint32_t> handles;
    for (uint32_t i = 0; i < HandleTable::kCapacity; ++i) {
        uint32_t handle = 0;
        ASSERT_EQ(table.Add(std::make_shared<NullConnection>(), handle), KORVO_HID_OK);
        handles.push_back(handle);
    }
    // Sorting puts equal handles side by side, so adjacent_find would find any duplicate.
    std::sort(handles.begin(), handles.end());
    EXPECT_EQ(std::adjacent_find(handles.begin(), handles.end()), handles.end());
    uint32_t handle = 0;
    EXPECT_EQ(table.Add(std::make_shared<NullConnection>(), handle), KORVO_HID_TOO_MANY_OPEN);
    // A refused Add leaves the caller's handle at 0.
    EXPECT_EQ(handle, 0u);
    ASSERT_NE(table.Remove(handles.back()), nullptr);
    EXPECT_EQ(table.Add(std::make_shared<NullConnection>(), handle), KORVO_HID_OK);
}

// A backend whose devices and monitor a test scripts, counting its walks.
class ScriptedBackend : public korvo_hid::Backend {
public:
    std::vector<DeviceInfo> devices;
    bool canWatch = true;
    bool changed = false;        // what the monitor says next
    bool nextWalkFails = false;  // the next walk throws
    int watches = 0;
    int walks = 0;
    // Set when a walk comes before any watch. A device plugged in between such a walk and the
    // watch would be missed.
    bool walkedBeforeWatching = false;

    std::unique_ptr<korvo_hid::DeviceMonitor> WatchDevices() override {
        ++watches;
        if (!canWatch) return nullptr;
        return std::make_unique<Monitor>(changed);
    }
    // Ignores its argument and returns all devices, so filtering by vendor is left to the list
    // under test.
    std::vector<DeviceInfo> Enumerate(uint16_t) override {
        if (watches == 0) walkedBeforeWatching = true;
        // Counted before the throw, so a failed walk counts as well.
        ++walks;
        if (nextWalkFails) {
            nextWalkFails = false;
            throw std::runtime_error("walk failed");
        }
        return devices;
    }
    HidStatus Open(const DeviceInfo&, std::unique_ptr<korvo_hid::Connection>&, korvo_hid::DeviceIdentity&) override {
        return KORVO_HID_FAILED;
    }

private:
    class Monitor : public korvo_hid::DeviceMonitor {
    public:
        explicit Monitor(bool& changed) : changed_(changed) {}
        // Reports a change once, as reading the flag also clears it.
        bool Changed() override { return std::exchange(changed_, false); }

    private:
        // Refers to the backend's own flag, so a test can announce a change after the monitor was
        // handed out. The backend must outlive the monitor.
        bool& changed_;
    };
};

class DeviceList : public ::testing::Test {
protected:
    DeviceList() {
        // Given out of path order: for vendor 0x23E7, index 0 is A and index 1 is B.
        backend_.devices = {Device("b", 0x23E7, 8, L"B"), Device("a", 0x23E7, 9, L"A"), Device("m", 0x1234, 8, L"M")};
    }
    // Returns the serial number, or the status as text, so one comparison covers success and
    // failure.
    std::string SerialAt(int64_t index, uint16_t product = 0) {
        CanaryBuffer<16> text("");
        const HidStatus status =
            list_.CopyDeviceText(index, 0x23E7, product, &DeviceInfo::serialNumber, text.data(), 16);
        return status == KORVO_HID_OK ? text.text() : "status " + std::to_string(status);
    }
    ScriptedBackend backend_;
    // Declared after backend_, which it is built on, and so destroyed before it. The name is
    // qualified because the fixture is also called DeviceList.
    korvo_hid::DeviceList list_{backend_};
};

TEST_F(DeviceList, WalksOnceThenOnlyAfterAChange) {
    EXPECT_EQ(list_.Count(0x23E7, 0), 2u);
    EXPECT_EQ(SerialAt(0), "A");
    EXPECT_EQ(SerialAt(1), "B");
    EXPECT_EQ(SerialAt(0, 8), "B");
    EXPECT_EQ(SerialAt(2), "status 2");
    DeviceInfo found;
    EXPECT_TRUE(list_.Find(1, 0x23E7, 0, found));
    EXPECT_EQ(found.path, "b");
    // Index 1 exists for the vendor, but product 9 has a single device.
    EXPECT_FALSE(list_.Find(1, 0x23E7, 9, found));
    EXPECT_EQ(backend_.watches, 1);
    EXPECT_EQ(backend_.walks, 1);
    EXPECT_FALSE(backend_.walkedBeforeWatching);

    backend_.devices.push_back(Device("0", 0x23E7, 8, L"Z"));
    EXPECT_EQ(list_.Count(0x23E7, 0), 2u);  // nothing announced: served from the list
    backend_.changed = true;
    // One announced change costs one walk, which brings in the device added above. Its path 0
    // sorts before a, so Z takes index 0.
    EXPECT_EQ(list_.Count(0x23E7, 0), 3u);
    EXPECT_EQ(SerialAt(0), "Z");
    EXPECT_EQ(backend_.walks, 2);
    EXPECT_EQ(backend_.watches, 1);

    // Forces a walk although the monitor announced nothing.
    list_.MarkStale();
    EXPECT_EQ(list_.Count(0x23E7, 0), 3u);
    EXPECT_EQ(backend_.walks, 3);
}

TEST_F(DeviceList, WithoutAMonitorEveryQueryWalks) {
    backend_.canWatch = false;
    EXPECT_EQ(list_.Count(0x23E7, 0), 2u);
    EXPECT_EQ(SerialAt(1), "B");
    backend_.devices.clear();
    EXPECT_EQ(list_.Count(0x23E7, 0), 0u);
    // Three queries made three walks, but the watch was requested once: a refusal is remembered,
    // not retried.
    EXPECT_EQ(backend_.walks, 3);
    EXPECT_EQ(backend_.watches, 1);
}

TEST_F(DeviceList, AFailedWalkIsWalkedAgainByTheNextQuery) {
    backend_.nextWalkFails = true;
    EXPECT_THROW(list_.Count(0x23E7, 0), std::runtime_error);
    EXPECT_EQ(list_.Count(0x23E7, 0), 2u);
    EXPECT_EQ(list_.Count(0x23E7, 0), 2u);
    // The failed walk and its retry make two, and the third Count is served from the list. A
    // failure must not pass for an empty list.
    EXPECT_EQ(backend_.walks, 2);
}

TEST_F(DeviceList, AnotherVendorIsWalkedForItself) {
    EXPECT_EQ(list_.Count(0x23E7, 0), 2u);
    EXPECT_EQ(list_.Count(0x1234, 0), 1u);
    EXPECT_EQ(list_.Count(0x1234, 8), 1u);
    EXPECT_EQ(list_.Count(0x23E7, 0), 2u);
    // The list holds one vendor at a time: 0x23E7 walks, 0x1234 walks and then serves its product
    // 8, and going back to 0x23E7 walks again.
    EXPECT_EQ(backend_.walks, 3);
}

}  // namespace

/*
 * Tests the text copy, device filter and handle table of the HID layer's common code directly,
 * with no real device involved. The copy tests write into canary buffers, so they check both the
 * text and the bytes behind its terminator. The filter runs on hand-built device records, and the
 * table on connections that do nothing, because there only the handle numbers and the stored
 * pointers matter. Each test builds its own data and depends on no other test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "canary.h"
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
    // The capacity counts the terminator: "ABCDEF" fits in 7, is cut to "ABCDE" in 6, and in 1
    // leaves just the terminator. A character outside ASCII becomes one '?', and so does an
    // embedded null, which would otherwise end the text early.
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
        // The first byte after the terminator must still be a canary: for "ABCDE" that is offset
        // 6.
        EXPECT_TRUE(dest.untouchedFrom(c.text.size() + 1)) << c.text;
    }
}

TEST(CopyText, RefusesNoRoomAtAll) {
    CanaryBuffer<4> dest;
    EXPECT_EQ(korvo_hid::CopyText(L"A", dest.data(), 0), KORVO_HID_INVALID_ARGUMENT);
    EXPECT_EQ(korvo_hid::CopyText(L"A", nullptr, 4), KORVO_HID_INVALID_ARGUMENT);
    // With a capacity of 0 there is no room even for a terminator, so not one byte may change.
    EXPECT_TRUE(dest.untouchedFrom(0));
}

DeviceInfo Device(const std::string& path, uint16_t vendor, uint16_t product) {
    DeviceInfo d;
    d.path = path;
    d.vendorId = vendor;
    d.productId = product;
    return d;
}

TEST(SelectDevices, FiltersByVendorAndProductAndOrdersByPath) {
    // The paths are deliberately out of order, and hidraw0 has a wanted product but another
    // vendor, so neither sorting nor the vendor check can pass by luck.
    const std::vector<DeviceInfo> attached = {
        Device("/dev/hidraw3", 0x23E7, 0x0008), Device("/dev/hidraw1", 0x23E7, 0x0009),
        Device("/dev/hidraw0", 0x1234, 0x0008), Device("/dev/hidraw2", 0x23E7, 0x0008),
    };
    const auto paths = [](const std::vector<DeviceInfo>& devices) {
        std::vector<std::string> result;
        for (const DeviceInfo& d : devices) result.push_back(d.path);
        return result;
    };
    // Product 0 selects every product of the vendor.
    EXPECT_EQ(paths(korvo_hid::SelectDevices(attached, 0x23E7, 0)),
              (std::vector<std::string>{"/dev/hidraw1", "/dev/hidraw2", "/dev/hidraw3"}));
    EXPECT_EQ(paths(korvo_hid::SelectDevices(attached, 0x23E7, 0x0008)),
              (std::vector<std::string>{"/dev/hidraw2", "/dev/hidraw3"}));
    EXPECT_TRUE(korvo_hid::SelectDevices(attached, 0x23E7, 0x0777).empty());
    EXPECT_TRUE(korvo_hid::SelectDevices(attached, 0x9999, 0).empty());
}

// Leaves the transfer counts unset, which is enough because the table tests transfer nothing.
class NullConnection : public korvo_hid::Connection {
public:
    HidStatus Write(const uint8_t*, uint32_t, uint8_t, uint32_t, int32_t&) override { return KORVO_HID_OK; }
    HidStatus Read(uint8_t*, uint32_t, uint32_t, int32_t&) override { return KORVO_HID_OK; }
    void Close() override {}
};

TEST(HandleTable, HandsOutTheLowestFreeNonzeroHandle) {
    korvo_hid::HandleTable table;
    uint32_t first = 0, second = 0, third = 0;
    ASSERT_EQ(table.Add(std::make_shared<NullConnection>(), first), KORVO_HID_OK);
    ASSERT_EQ(table.Add(std::make_shared<NullConnection>(), second), KORVO_HID_OK);
    EXPECT_EQ(first, 1u);
    EXPECT_EQ(second, 2u);
    // Frees handle 1 while 2 stays taken, so the next Add must return 1 and not 3.
    EXPECT_NE(table.Remove(first), nullptr);
    EXPECT_EQ(table.Find(first), nullptr);
    ASSERT_EQ(table.Add(std::make_shared<NullConnection>(), third), KORVO_HID_OK);
    EXPECT_EQ(third, 1u);
}

TEST(HandleTable, UnknownHandlesFindNothing) {
    korvo_hid::HandleTable table;
    // These are the edges of the valid range 1 to kCapacity, the values just outside it, and the
    // largest handle.
    for (const uint32_t handle : {0u, 1u, korvo_hid::HandleTable::kCapacity, korvo_hid::HandleTable::kCapacity + 1,
                                  0xFFFFFFFFu}) {
        EXPECT_EQ(table.Find(handle), nullptr) << handle;
        EXPECT_EQ(table.Remove(handle), nullptr) << handle;
    }
}

TEST(HandleTable, FullTableRefusesAnotherDevice) {
    korvo_hid::HandleTable table;
    uint32_t handle = 0;
    for (uint32_t i = 0; i < korvo_hid::HandleTable::kCapacity; ++i) {
        ASSERT_EQ(table.Add(std::make_shared<NullConnection>(), handle), KORVO_HID_OK);
    }
    EXPECT_EQ(handle, korvo_hid::HandleTable::kCapacity);
    // Cleared so that the last check shows whether a refused Add hands out a number.
    handle = 0;
    EXPECT_EQ(table.Add(std::make_shared<NullConnection>(), handle), KORVO_HID_TOO_MANY_OPEN);
    EXPECT_EQ(handle, 0u);
}

}  // namespace

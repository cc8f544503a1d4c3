// Listing and lookup of readers that the kernel sees attached.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "exchange.h"
#include "library.h"
#include "virtual_readers.h"

namespace kernel_cases {
namespace {

// The text before the first comma is the serial number, which Node, Plug and Unplug take as the
// reader's name. This one sets no pid and is counted under 0x0008 below.
const std::string kReaderA = "VR-A1,product=Korvo TLX-8 Virtual A";
const std::string kReaderB = "VR-B2,product=Korvo TLX-8 Virtual B,pid=0009";
// Not a reader of ours: never counted, never listed.
const std::string kOtherVendor = "OTHER-VENDOR,vid=1234";

// The count starts at -1, so a call that leaves its output alone cannot pass for one that found no
// readers.
int32_t Count(uint16_t modelId, int32_t* code = nullptr) {
    int32_t count = -1;
    const int32_t result = Tlx8().GetDeviceCount(&count, modelId);
    if (code != nullptr) *code = result;
    return count;
}

// Attaches a device of another vendor between the two readers, so an index that counted it would
// put VR-B2 at 2 instead of 1.
TEST(Listing, TwoReadersByIndexAndBySerialNumber) {
    VirtualReaders readers({kReaderA, kOtherVendor, kReaderB});
    // The paths are compared as text, which matches the numeric order only while the node numbers
    // have equally many digits.
    ASSERT_LT(readers.Node("VR-A1"), readers.Node("VR-B2")) << "readers get their nodes in the order given";

    int32_t code = -1;
    EXPECT_EQ(Count(0, &code), 2);
    EXPECT_EQ(code, TLX8_OK);
    EXPECT_EQ(Count(0x0008), 1);
    EXPECT_EQ(Count(0x0009), 1);
    // No match is reported twice over: the count is written as 0 and the code is
    // TLX8_ERR_NO_DEVICE.
    EXPECT_EQ(Count(0x0777, &code), 0);
    EXPECT_EQ(code, TLX8_ERR_NO_DEVICE);

    for (int pass = 0; pass < 2; ++pass) {  // the same order every time
        EXPECT_EQ(SerialAt(0), "VR-A1");
        EXPECT_EQ(SerialAt(1), "VR-B2");
        TextBuffer product;
        EXPECT_EQ(Tlx8().GetDescriptionByIndex(1, 0, product.text), TLX8_OK);
        EXPECT_EQ(product.str(), "Korvo TLX-8 Virtual B");
    }
    SerialAt(2, 0, &code);
    EXPECT_EQ(code, TLX8_ERR_NO_DEVICE);
    EXPECT_EQ(SerialAt(0, 0x0009), "VR-B2") << "indexes count among the readers of the product";
    SerialAt(1, 0x0009, &code);
    EXPECT_EQ(code, TLX8_ERR_NO_DEVICE);

    int32_t index = -1;
    EXPECT_EQ(Tlx8().GetIndex("VR-B2", &index), TLX8_OK);
    EXPECT_EQ(index, 1);
    // The index still holds 1 from the lookup before, so the 0 expected next shows that a failed
    // lookup overwrites it. As 0 is also a valid index, a host must go by the code.
    EXPECT_EQ(Tlx8().GetIndex("vr-b2", &index), TLX8_ERR_NO_DEVICE) << "serial numbers are case-sensitive";
    EXPECT_EQ(index, 0);
    EXPECT_EQ(Tlx8().GetIndex("OTHER-VENDOR", &index), TLX8_ERR_NO_DEVICE);

    TextBuffer product;
    EXPECT_EQ(Tlx8().GetDescriptionBySerialNumber("VR-A1", product.text), TLX8_OK);
    EXPECT_EQ(product.str(), "Korvo TLX-8 Virtual A");

    char port[TLX8_PORT_TEXT_SIZE] = "";
    EXPECT_EQ(Tlx8().GetPort("VR-B2", port), TLX8_OK);
    EXPECT_STREQ(port, "USB-HID");
    // A failed lookup replaces the earlier "USB-HID" as well, so no stale port is left in the
    // buffer.
    EXPECT_EQ(Tlx8().GetPort("VR-NONE", port), TLX8_ERR_NO_DEVICE);
    EXPECT_STREQ(port, "?");

    int32_t type = -1;
    EXPECT_EQ(Tlx8().GetDeviceType("VR-A1", &type), TLX8_OK);
    EXPECT_EQ(type, TLX8_DEVICE_TYPE_USB_HID);
    EXPECT_EQ(Tlx8().GetDeviceType("VR-NONE", &type), TLX8_ERR_NO_DEVICE);
    EXPECT_EQ(type, 0);
    Detail("nodes " + readers.Node("VR-A1") + " " + readers.Node("VR-B2"));
}

// Eleven readers are the fewest that reach a two-digit node. Sorted as text, hidraw10 would come
// between hidraw1 and hidraw2, so the case accepts any order but requires it to be stable and
// consistent.
TEST(Listing, ElevenReadersOnNodesOfTwoDigits) {
    std::vector<std::string> descriptions;
    for (int i = 0; i < 11; ++i) descriptions.push_back("VR-ELEVEN-" + std::to_string(i));
    VirtualReaders readers(descriptions);
    // Holds only if no other hidraw device is attached; otherwise the numbers shift and the case
    // stops here.
    ASSERT_EQ(readers.Node("VR-ELEVEN-10"), "/dev/hidraw10") << "the readers before it took hidraw0 to hidraw9";
    ASSERT_EQ(Count(0), 11);

    // Whatever the order, each index names one reader, the same one each
    // time, and the lookup agrees. (Every call lists all readers anew: a
    // few lookups suffice.)
    std::vector<std::string> listed;
    for (int32_t i = 0; i < 11; ++i) listed.push_back(SerialAt(i));
    // Both sides come from eleven entries, so a serial number listed twice would leave the left
    // set with at most ten and fail the comparison.
    EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()),
              std::set<std::string>(descriptions.begin(), descriptions.end()));
    for (const int32_t i : {0, 2, 10}) {
        int32_t index = -1;
        EXPECT_EQ(Tlx8().GetIndex(listed[static_cast<size_t>(i)].c_str(), &index), TLX8_OK);
        EXPECT_EQ(index, i) << listed[static_cast<size_t>(i)];
    }
    int32_t index = -1;
    EXPECT_EQ(Tlx8().GetIndex("VR-ELEVEN-10", &index), TLX8_OK);
    EXPECT_EQ(SerialAt(index), "VR-ELEVEN-10") << "the reader on hidraw10";
    int32_t code = -1;
    SerialAt(11, 0, &code);
    EXPECT_EQ(code, TLX8_ERR_NO_DEVICE) << "one past the last";

    // Only recorded, not checked: the node names in index order, each cut after its last slash,
    // such as "hidraw0 hidraw1".
    std::string order;
    for (const std::string& serial : listed) {
        order += (order.empty() ? "" : " ") + readers.Node(serial).substr(readers.Node(serial).rfind('/') + 1);
    }
    Detail("index order: " + order);
}

TEST(Listing, TextsAtTheirLongest) {
    // The library gives the HID layer 126 bytes for a text: 125 characters
    // and the terminator. uhid takes serial numbers of up to 63 characters.
    const std::string fits(125, 'P');
    // One character more than fits. The call must report TLX8_ERR_BUFFER_TOO_SMALL and still
    // deliver the first 125 characters.
    const std::string cut(126, 'Q');
    const std::string serial(63, 'S');
    VirtualReaders readers({serial + ",product=" + fits, "VR-LONG,product=" + cut});

    EXPECT_EQ(SerialAt(0), serial);
    TextBuffer product;
    EXPECT_EQ(Tlx8().GetDescriptionByIndex(0, 0, product.text), TLX8_OK);
    EXPECT_EQ(product.str(), fits);
    TextBuffer longer;
    EXPECT_EQ(Tlx8().GetDescriptionByIndex(1, 0, longer.text), TLX8_ERR_BUFFER_TOO_SMALL);
    EXPECT_EQ(longer.str(), cut.substr(0, 125)) << "cut, and terminated";
}

// Nothing is reopened or refreshed between the steps, so a list cached by the library would show
// up as an old count.
TEST(Listing, PlugAndUnplugCountedByTheNextCall) {
    VirtualReaders readers({"VR-HOT-1"});
    EXPECT_EQ(Count(0), 1);

    readers.Add("VR-HOT-2");
    EXPECT_EQ(Count(0), 2) << "plugged in after the first count";
    EXPECT_EQ(SerialAt(1), "VR-HOT-2");

    readers.Unplug("VR-HOT-1");
    EXPECT_EQ(Count(0), 1) << "unplugged";
    // The remaining reader moves from index 1 to 0: an index holds only until the next plug or
    // unplug, while the serial number stays with its reader.
    EXPECT_EQ(SerialAt(0), "VR-HOT-2");

    readers.Unplug("VR-HOT-2");
    int32_t code = -1;
    EXPECT_EQ(Count(0, &code), 0);
    EXPECT_EQ(code, TLX8_ERR_NO_DEVICE);

    // Plug brings back a reader already described to this object, whereas Add above introduced a
    // new one.
    readers.Plug("VR-HOT-1");
    EXPECT_EQ(Count(0), 1) << "plugged in again";
    EXPECT_EQ(SerialAt(0), "VR-HOT-1");
}

}  // namespace
}  // namespace kernel_cases

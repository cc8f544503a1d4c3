// Readers pulled out under the library: during a read, between listing and
// opening, and with another reader taking over the hidraw node.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "exchange.h"
#include "library.h"
#include "virtual_readers.h"

namespace kernel_cases {
namespace {

const Bytes kFrame = {0x02, 0x41, 0x42, 0x03, 0x5A};
// RIG_UNPLUG_ROUNDS may ask for fewer, where a plug takes long (USB).
int UnplugRounds() {
    const char* rounds = std::getenv("RIG_UNPLUG_ROUNDS");
    const int asked = rounds != nullptr ? std::atoi(rounds) : 0;
    // Unset, zero, negative and non-numeric values all give 20, since atoi returns 0 when the text
    // does not start with a number.
    return asked > 0 ? asked : 20;
}

// The first round uses the reader that the constructor plugged in; later rounds plug it in again,
// so each round opens a live reader and loses it under a waiting read.
TEST(Unplug, DuringAReadIsDeviceGoneEveryTime) {
    VirtualReaders readers({"VR-PULLED"});
    const int rounds = UnplugRounds();
    int gone = 0;
    long long slowest = 0;
    long long fastest = 1000000;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        if (round > 0) readers.Plug("VR-PULLED");
        const Opened opened = Open(0);
        ASSERT_EQ(opened.code, TLX8_OK);

        std::future<Received> read = ReadOnAnotherThread(opened.device, 5000);
        // The unplug has to find the read already waiting; a read begun afterwards would only
        // repeat the check on a dead handle further down.
        LetTheReadStart();
        // Taken before the command is sent, so the measured time includes tlx8-virtual carrying it
        // out as well as the library noticing.
        const Clock::time_point pulled = Clock::now();
        readers.Unplug("VR-PULLED");
        const Received ended = read.get();
        const long long ms = MsBetween(pulled, ended.end);
        EXPECT_EQ(ended.code, TLX8_ERR_NO_DEVICE) << "not the translation of device gone";
        EXPECT_LT(ms, 1000) << "the read did not end promptly";
        if (ended.code == TLX8_ERR_NO_DEVICE) ++gone;
        slowest = std::max(slowest, ms);
        fastest = std::min(fastest, ms);

        // Losing the reader does not retire the handle: until Close, calls on it report the
        // missing device, and Close itself still succeeds.
        EXPECT_EQ(Write(opened.device, kFrame).code, TLX8_ERR_NO_DEVICE) << "a write after the unplug";
        EXPECT_EQ(Read(opened.device, 100).code, TLX8_ERR_NO_DEVICE) << "a read after the unplug";
        EXPECT_EQ(Tlx8().Close(opened.device), TLX8_OK) << "closing the dead reader";
    }
    Detail(std::to_string(gone) + "/" + std::to_string(rounds) + " device gone; read ended " + std::to_string(fastest) +
           "-" + std::to_string(slowest) + " ms after the unplug began");
}

TEST(Unplug, BetweenListingAndOpen) {
    VirtualReaders readers({"VR-LISTED"});
    // Makes the library list the reader once while it is there, so that the open and the lookups
    // by index and by serial number below cannot pass on an old listing.
    ASSERT_EQ(SerialAt(0), "VR-LISTED");
    readers.Unplug("VR-LISTED");

    uint32_t device = 12345;
    EXPECT_EQ(Tlx8().Open(&device, 0), TLX8_ERR_NO_DEVICE);
    int32_t code = -1;
    SerialAt(0, 0, &code);
    EXPECT_EQ(code, TLX8_ERR_NO_DEVICE);
    TextBuffer product;
    EXPECT_EQ(Tlx8().GetDescriptionBySerialNumber("VR-LISTED", product.text), TLX8_ERR_NO_DEVICE);
}

// Which reader answered: each of these replies with its own frame.
const std::string kOld = "VR-OLD,reply=02 4F 03 00";
const std::string kNew = "VR-NEW,reply=02 4E 03 00";
// The second byte tells the two apart, 0x4F against 0x4E. The kFrame that the test writes matches
// neither, so a plain echo would count as "nobody".
std::string Answering(const Bytes& frame) {
    if (frame == Bytes{0x02, 0x4F, 0x03, 0x00}) return "VR-OLD";
    if (frame == Bytes{0x02, 0x4E, 0x03, 0x00}) return "VR-NEW";
    return "nobody";
}

// No handle is open when VR-OLD goes, so its node is free for VR-NEW to take over.
// DeadHandleHeldOpen covers a reader pulled while its handle stays open.
TEST(Unplug, AnotherReaderOnTheSameNode) {
    VirtualReaders readers({kOld});
    const std::string node = readers.Node("VR-OLD");
    ASSERT_EQ(SerialAt(0), "VR-OLD");
    readers.Unplug("VR-OLD");
    const std::string newNode = readers.Add(kNew);
    // Fatal, because everything after it is about one node changing owners.
    ASSERT_EQ(newNode, node) << "the kernel gave the new reader another node";

    EXPECT_EQ(SerialAt(0), "VR-NEW") << "the new reader at its index";
    int32_t index = -1;
    EXPECT_EQ(Tlx8().GetIndex("VR-OLD", &index), TLX8_ERR_NO_DEVICE);
    EXPECT_EQ(Tlx8().GetIndex("VR-NEW", &index), TLX8_OK);
    EXPECT_EQ(index, 0);
    const Opened opened = Open(0);
    ASSERT_EQ(opened.code, TLX8_OK);
    EXPECT_EQ(Write(opened.device, kFrame).code, TLX8_OK);
    EXPECT_EQ(Answering(Read(opened.device, 1000).frame), "VR-NEW");
    EXPECT_EQ(Tlx8().Close(opened.device), TLX8_OK);

    // Swapped over and over right before each open: an open that succeeds
    // talks to a reader that the listing named at that index just before or
    // just after it, never to one that only the node's old owner had.
    int opens = 0;
    int refused = 0;
    // Which of the two is plugged in. The first swap pulls VR-NEW, plugs VR-OLD and flips this to
    // false, so the answer expected in that pass is "VR-OLD".
    bool newPlugged = true;
    for (int swap = 0; swap < 10; ++swap) {
        SCOPED_TRACE("swap " + std::to_string(swap));
        readers.Unplug(newPlugged ? "VR-NEW" : "VR-OLD");
        EXPECT_EQ(readers.Plug(newPlugged ? "VR-OLD" : "VR-NEW"), node);
        newPlugged = !newPlugged;
        const std::string before = SerialAt(0);
        const Opened swapped = Open(0);
        const std::string after = SerialAt(0);
        // A refused open is acceptable as long as the code is no device. It gave no handle to use
        // or close, so the pass ends here.
        if (swapped.code != TLX8_OK) {
            EXPECT_EQ(swapped.code, TLX8_ERR_NO_DEVICE);
            ++refused;
            continue;
        }
        ++opens;
        EXPECT_EQ(Write(swapped.device, kFrame).code, TLX8_OK);
        const std::string answered = Answering(Read(swapped.device, 1000).frame);
        EXPECT_TRUE(answered == before || answered == after)
            << "listed " << before << " then " << after << ", but " << answered << " answered";
        // Stricter than the check above: whatever the listings said, the answer must come from the
        // reader plugged in now.
        EXPECT_EQ(answered, newPlugged ? "VR-NEW" : "VR-OLD");
        EXPECT_EQ(Tlx8().Close(swapped.device), TLX8_OK);
    }
    Detail("node " + node + "; 10 swaps: " + std::to_string(opens) + " opened the reader listed, " +
           std::to_string(refused) + " refused");
}

// The dead handle is closed only at the end, so both handles exist at once and a write through the
// old one can be seen to fail instead of reaching VR-NEXT.
TEST(Unplug, DeadHandleHeldOpen) {
    VirtualReaders readers({"VR-HELD"});
    const std::string node = readers.Node("VR-HELD");
    const Opened held = Open(0);
    ASSERT_EQ(held.code, TLX8_OK);
    readers.Unplug("VR-HELD");

    // While the dead handle stays open the kernel keeps its node's number;
    // the next reader is found and works wherever it lands.
    const std::string next = readers.Add("VR-NEXT");
    // Index 0 again: the pulled reader has left the listing although its handle is still open.
    EXPECT_EQ(SerialAt(0), "VR-NEXT");
    const Opened opened = Open(0);
    ASSERT_EQ(opened.code, TLX8_OK);
    EXPECT_NE(opened.device, held.device);
    EXPECT_EQ(Write(opened.device, kFrame).code, TLX8_OK);
    EXPECT_EQ(Read(opened.device, 1000).frame, kFrame);
    EXPECT_EQ(Write(held.device, kFrame).code, TLX8_ERR_NO_DEVICE) << "the dead handle reached the new reader";
    EXPECT_EQ(Tlx8().Close(held.device), TLX8_OK);
    EXPECT_EQ(Tlx8().Close(opened.device), TLX8_OK);
    Detail("held " + node + ", next reader on " + next);
}

}  // namespace
}  // namespace kernel_cases

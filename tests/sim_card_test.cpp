// Simulated readers with a card held to them: the description of the card,
// when its frame is due, and how it comes through a connection.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <string>
#include <vector>

#include "hid/sim/loopback_connection.h"
#include "hid/sim/sim_card.h"
#include "hid/sim/sim_readers.h"

namespace {

using korvo_hid::CardPresentations;
using korvo_hid::SimCard;
using std::chrono::milliseconds;

// The frame and the interval are compared only for accepted texts; refused rows leave them empty.
struct CardCase {
    const char* text;
    bool accepted;
    std::vector<uint8_t> frame;
    uint32_t intervalMs;
};

// A card is written as pairs of hex digits, an @ and a decimal interval in milliseconds from 1 to
// 3600000. Signs, units, spaces, an odd digit count, an empty frame and a second @ are refused.
TEST(SimCard, ParsesTheFrameAndTheInterval) {
    const std::string longest(128, 'A');  // 64 bytes, the whole report
    const CardCase cases[] = {
        {"0243030A@500", true, {0x02, 0x43, 0x03, 0x0A}, 500},
        {"ff@1", true, {0xFF}, 1},
        {"00@3600000", true, {0x00}, 3600000},
        {"00@3600001", false, {}, 0},
        {"00@0", false, {}, 0},
        {"00@", false, {}, 0},
        {"00@+5", false, {}, 0},
        {"00@5ms", false, {}, 0},
        {"00@99999999999", false, {}, 0},
        {"@5", false, {}, 0},
        {"024@5", false, {}, 0},
        {"02 43@5", false, {}, 0},
        {"0G@5", false, {}, 0},
        {"0243", false, {}, 0},
        {"02@5@6", false, {}, 0},
    };
    for (const CardCase& c : cases) {
        SimCard card;
        EXPECT_EQ(korvo_hid::ParseSimCard(c.text, card), c.accepted) << c.text;
        // What a refused text leaves in the card is not checked, so nothing should rely on it.
        if (!c.accepted) continue;
        EXPECT_EQ(card.frame, c.frame) << c.text;
        EXPECT_EQ(card.intervalMs, c.intervalMs) << c.text;
    }
    SimCard card;
    EXPECT_TRUE(korvo_hid::ParseSimCard(longest + "@10", card));
    // Two A digits make one byte, so 128 digits become 64 bytes of 0xAA.
    EXPECT_EQ(card.frame, std::vector<uint8_t>(64, 0xAA));
    EXPECT_FALSE(korvo_hid::ParseSimCard(longest + "AA@10", card)) << "65 bytes do not fit in a report";
}

TEST(SimCard, IsTheFourthFieldOfAReaderDescription) {
    const auto readers =
        korvo_hid::ParseSimReaderList("PLAIN;DOOR,Door,,0203@25;GATE,Gate,0031,0403@7;BAD,x,,02@0;ODD,y,0008,zz");
    // Three of five entries remain. BAD has an interval of 0 and ODD has no @, and such a card
    // drops its whole reader, while PLAIN stays because leaving the card out is allowed.
    ASSERT_EQ(readers.size(), 3u);
    EXPECT_FALSE(readers[0].card);
    ASSERT_TRUE(readers[1].card);
    EXPECT_EQ(readers[1].device.serialNumber, L"DOOR");
    // DOOR leaves the third field empty and so gets the default product id.
    EXPECT_EQ(readers[1].device.productId, korvo_hid::kSimDefaultProductId);
    EXPECT_EQ(readers[1].card->frame, (std::vector<uint8_t>{0x02, 0x03}));
    EXPECT_EQ(readers[1].card->intervalMs, 25u);
    ASSERT_TRUE(readers[2].card);
    EXPECT_EQ(readers[2].device.productId, 0x0031);
    EXPECT_EQ(readers[2].card->intervalMs, 7u);
    // The list as enumeration shows it is the same readers.
    const auto devices = korvo_hid::ParseSimReaders("PLAIN;DOOR,Door,,0203@25;GATE,Gate,0031,0403@7;BAD,x,,02@0");
    // This list lacks ODD, which the first call had dropped anyway, so both calls should give the
    // same three readers.
    ASSERT_EQ(devices.size(), 3u);
    EXPECT_EQ(devices[2].path, readers[2].device.path);
}

TEST(CardPresentations, ComeOneIntervalApartFromTheOpen) {
    // The time is passed in as a value, so the schedule can be checked to the millisecond without
    // waiting.
    const auto opened = CardPresentations::Clock::time_point{} + std::chrono::hours(1);
    CardPresentations card({{0x02, 0x03}, 10}, opened);
    EXPECT_EQ(card.Next(), opened + milliseconds(10));
    // A presentation is due from exactly its own time: not at 9, but at 10. Taking it moves the
    // next one to 20.
    EXPECT_FALSE(card.Take(opened + milliseconds(9), 16));
    EXPECT_TRUE(card.Take(opened + milliseconds(10), 16));
    EXPECT_FALSE(card.Take(opened + milliseconds(19), 16));
    EXPECT_EQ(card.Next(), opened + milliseconds(20));

    std::vector<uint8_t> report(64, 0);
    report[0] = 0x02;
    report[1] = 0x03;
    // The two-byte frame is filled up with zeros to a full report.
    EXPECT_EQ(card.Report(), report);
}

TEST(CardPresentations, ThoseNotReadWaitUpToALimit) {
    const auto opened = CardPresentations::Clock::time_point{} + std::chrono::hours(1);
    // Five intervals gone: five wait when five may, the newest two when two may.
    for (const auto& [kept, taken] : {std::pair<size_t, int>{16, 5}, {5, 5}, {2, 2}, {1, 1}}) {
        CardPresentations card({{0x02}, 10}, opened);
        // At 55 the presentations of 10, 20, 30, 40 and 50 are due. With a limit of 2, the three
        // oldest are dropped.
        const auto now = opened + milliseconds(55);
        int count = 0;
        while (card.Take(now, kept)) ++count;
        EXPECT_EQ(count, taken) << "kept " << kept;
        // The schedule stays on multiples of the interval from the open. Neither a late take nor
        // dropped presentations shift it.
        EXPECT_EQ(card.Next(), opened + milliseconds(60)) << "kept " << kept;
    }
}

// Unlike the tests above, this one runs on the real clock, with a card due every 20 milliseconds.
TEST(CardConnection, SendsTheFrameUnaskedAfterTheReportsWritten) {
    korvo_hid::LoopbackConnection connection({{0x02, 0x43, 0x03, 0x0A}, 20});
    uint8_t buffer[64] = {};
    int32_t count = 0;
    // Not yet due just after the open.
    EXPECT_EQ(connection.Read(buffer, sizeof buffer, 0, count), KORVO_HID_TIMEOUT);

    const uint8_t written[] = {0x02, 0x57, 0x03, 0x00};
    int32_t sent = 0;
    ASSERT_EQ(connection.Write(written, sizeof written, 0, 1000, sent), KORVO_HID_OK);
    ASSERT_EQ(connection.Read(buffer, sizeof buffer, 1000, count), KORVO_HID_OK);
    // The loopback returns a written report at its own length of 4, whereas a card's report is
    // padded to 64.
    EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + count), std::vector<uint8_t>(written, written + 4));

    // Two rounds show that the card keeps presenting its frame without another write. The 5000 is
    // only an upper limit on the wait.
    for (int presentation = 0; presentation < 2; ++presentation) {
        // Refilling the buffer proves that the zeros after the frame come from this read and not
        // from the one before.
        std::fill(std::begin(buffer), std::end(buffer), 0x5A);
        ASSERT_EQ(connection.Read(buffer, sizeof buffer, 5000, count), KORVO_HID_OK);
        ASSERT_EQ(count, 64);
        std::vector<uint8_t> report(64, 0);
        report[0] = 0x02;
        report[1] = 0x43;
        report[2] = 0x03;
        report[3] = 0x0A;
        EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 64), report);
    }
    // A shorter read takes the report's start.
    ASSERT_EQ(connection.Read(buffer, 2, 5000, count), KORVO_HID_OK);
    EXPECT_EQ(count, 2);

    connection.Close();
    // Once closed, the connection answers that it is not open, although a card was still held to
    // the reader.
    EXPECT_EQ(connection.Read(buffer, sizeof buffer, 5000, count), KORVO_HID_NOT_OPEN);
}

}  // namespace

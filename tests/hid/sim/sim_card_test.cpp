// Simulated readers with a card held to them: the description of the card,
// when its frame is due, and how it comes through a connection.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "hid/sim/loopback_connection.h"
#include "hid/sim/sim_card.h"
#include "hid/sim/sim_readers.h"
#include "text_grammar/reader_description.h"

namespace {

using korvo_hid::CardPresentations;
using korvo_hid::SimCard;
using std::chrono::milliseconds;

// A rejected row stops at the return value, so its frame and intervalMs are never compared.
struct CardCase {
    std::vector<std::string> fields;
    bool accepted;
    std::vector<uint8_t> frame;  // empty: no card
    uint32_t intervalMs;
};

// Limits are tried from both sides: 128 hex digits make 64 bytes and pass, two more digits make 65
// and fail; an interval of 1 or 86400000 passes, 0 or 86400001 fails. The two fields may come in
// either order, but neither may be repeated, and an interval without a card is refused. A space
// may stand between bytes, as in "02 43", but not inside one, as in "0 24".
TEST(SimCard, ParsesTheFrameAndTheInterval) {
    const std::string longest(128, 'A');  // 64 bytes, the whole report
    const CardCase cases[] = {
        {{}, true, {}, 0},
        {{"card=0243030A", "every=500"}, true, {0x02, 0x43, 0x03, 0x0A}, 500},
        {{"every=500", "card=02 43 03 0A"}, true, {0x02, 0x43, 0x03, 0x0A}, 500},
        {{"card=ff"}, true, {0xFF}, text_grammar::kDefaultCardIntervalMs},
        {{"card=00", "every=1"}, true, {0x00}, 1},
        {{"card=00", "every=86400000"}, true, {0x00}, 86400000},
        {{"card=" + longest}, true, std::vector<uint8_t>(64, 0xAA), text_grammar::kDefaultCardIntervalMs},
        {{"card=" + longest + "AA"}, false, {}, 0},  // 65 bytes do not fit in a report
        {{"card=00", "every=86400001"}, false, {}, 0},
        {{"card=00", "every=0"}, false, {}, 0},
        {{"card=00", "every="}, false, {}, 0},
        {{"card=00", "every=+5"}, false, {}, 0},
        {{"card=00", "every=5ms"}, false, {}, 0},
        {{"card=00", "every=99999999999"}, false, {}, 0},
        {{"every=5"}, false, {}, 0},
        {{"card="}, false, {}, 0},
        {{"card=024"}, false, {}, 0},
        {{"card=0 24"}, false, {}, 0},
        {{"card=0G"}, false, {}, 0},
        {{"card=02", "card=03"}, false, {}, 0},
        {{"card=02", "every=5", "every=6"}, false, {}, 0},
        {{"card=02", "silent"}, false, {}, 0},
        {{"0243"}, false, {}, 0},
    };
    for (const CardCase& c : cases) {
        // The brackets keep field boundaries visible in a failure message, as in
        // [card=00][every=1].
        std::string shown;
        for (const std::string& field : c.fields) shown += "[" + field + "]";
        // The card starts out filled, so that an accepted but empty field list must clear it, and
        // a parse that left the old frame or the interval of 7 in place would show up.
        std::optional<SimCard> card = SimCard{{0x99}, 7};
        EXPECT_EQ(korvo_hid::ParseSimCard(c.fields, card), c.accepted) << shown;
        if (!c.accepted) continue;
        ASSERT_EQ(card.has_value(), !c.frame.empty()) << shown;
        if (!card) continue;
        EXPECT_EQ(card->frame, c.frame) << shown;
        EXPECT_EQ(card->intervalMs, c.intervalMs) << shown;
    }
}

// Five entries give three readers: BAD is dropped for its interval of 0 and ODD for an interval
// without a card, while the entries before them still come through in order.
TEST(SimCard, FollowsTheProductIdInAReaderDescription) {
    const std::string list =
        "PLAIN;DOOR,Door,,card=0203,every=25;GATE,Gate,0031,card=04 03;BAD,x,,card=02,every=0;ODD,y,0008,every=5";
    const auto readers = korvo_hid::ParseSimReaderList(list);
    // The checks below index up to 2, so a wrong size has to end the test here.
    ASSERT_EQ(readers.size(), 3u);
    EXPECT_FALSE(readers[0].card);
    ASSERT_TRUE(readers[1].card);
    EXPECT_EQ(readers[1].device.serialNumber, L"DOOR");
    EXPECT_EQ(readers[1].device.product, L"Door");
    // DOOR leaves its third field empty: that keeps the position, so card= is still read as the
    // field after the product id, and the default id applies.
    EXPECT_EQ(readers[1].device.productId, korvo_hid::kSimDefaultProductId);
    EXPECT_EQ(readers[1].card->frame, (std::vector<uint8_t>{0x02, 0x03}));
    EXPECT_EQ(readers[1].card->intervalMs, 25u);
    ASSERT_TRUE(readers[2].card);
    // The text 0031 is read as hexadecimal, with no prefix needed.
    EXPECT_EQ(readers[2].device.productId, 0x0031);
    EXPECT_EQ(readers[2].card->frame, (std::vector<uint8_t>{0x04, 0x03}));
    EXPECT_EQ(readers[2].card->intervalMs, text_grammar::kDefaultCardIntervalMs);
    // The list as enumeration shows it is the same readers.
    const auto devices = korvo_hid::ParseSimReaders(list);
    ASSERT_EQ(devices.size(), 3u);
    EXPECT_EQ(devices[2].path, readers[2].device.path);
}

// A reader written once for each: the simulated readers' positional
// product id, or tlx8-virtual's pid=, then the same card fields.
struct BothReadersCase {
    std::string productId;   // empty: the default
    std::string cardFields;  // after the product id, ',' first; may be empty
    bool accepted;
};

// Both parsers must agree on refusals as well as on values. A 0x prefix is taken on a product id
// but not on card bytes, and length counts apart from value: 00008 and 086400000 are refused
// although the numbers they spell are within range.
TEST(SimCard, ReadsEveryTextAsTlx8VirtualDoes) {
    const BothReadersCase cases[] = {
        {"", ",card=0x02", false},
        {"", ",card=2", false},
        {"", ",card=0 24", false},
        {"00008", "", false},
        {"", ",card=02,every=086400000", false},
        {"0008", ",card=02", true},
        {"0x0008", ",card=02 24", true},
        {"ffff", ",card=02,every=86400000", true},
    };
    for (const BothReadersCase& c : cases) {
        // For the id 0008 and ",card=02" the two texts are "S,P,0008,card=02" and
        // "S,pid=0008,card=02". An empty id leaves an empty position in the first and no pid= at
        // all in the second.
        const std::string simulated = "S,P," + c.productId + c.cardFields;
        const std::string virtualReader = "S" + (c.productId.empty() ? "" : ",pid=" + c.productId) + c.cardFields;
        const auto readers = korvo_hid::ParseSimReaderList(simulated);
        text_grammar::ReaderDescription description;
        std::string error;
        const bool virtualTaken = text_grammar::ParseReaderDescription(virtualReader, description, error);
        // The list parser shows a refusal by leaving the reader out, the other one by returning
        // false.
        EXPECT_EQ(readers.size() == 1, c.accepted) << simulated;
        EXPECT_EQ(virtualTaken, c.accepted) << virtualReader << ": " << error;
        // A mismatch above doesn't end the test, so this also keeps readers[0] from being used on
        // an empty list.
        if (readers.size() != 1 || !virtualTaken) continue;
        EXPECT_EQ(readers[0].device.productId, description.productId) << simulated;
        ASSERT_TRUE(readers[0].card) << simulated;
        EXPECT_EQ(readers[0].card->frame, description.bytes) << simulated;
        EXPECT_EQ(readers[0].card->intervalMs, description.intervalMs) << simulated;
    }
}

TEST(CardPresentations, ComeOneIntervalApartFromTheOpen) {
    // Times are passed in rather than read from a clock, so the test needs no sleeping and can
    // check the exact millisecond.
    const auto opened = CardPresentations::Clock::time_point{} + std::chrono::hours(1);
    CardPresentations card({{0x02, 0x03}, 10}, opened);
    EXPECT_EQ(card.Next(), opened + milliseconds(10));
    EXPECT_FALSE(card.Take(opened + milliseconds(9), 16));
    // The due time itself counts as due. Taking that presentation moves the next one to 20, which
    // is why 19 is refused below.
    EXPECT_TRUE(card.Take(opened + milliseconds(10), 16));
    EXPECT_FALSE(card.Take(opened + milliseconds(19), 16));
    EXPECT_EQ(card.Next(), opened + milliseconds(20));

    // A two-byte frame still goes out as a full 64-byte report, with zeros after it.
    std::vector<uint8_t> report(64, 0);
    report[0] = 0x02;
    report[1] = 0x03;
    EXPECT_EQ(card.Report(), report);
}

TEST(CardPresentations, ThoseNotReadWaitUpToALimit) {
    const auto opened = CardPresentations::Clock::time_point{} + std::chrono::hours(1);
    // Five intervals gone: five wait when five may, the newest two when two may.
    for (const auto& [kept, taken] : {std::pair<size_t, int>{16, 5}, {5, 5}, {2, 2}, {1, 1}}) {
        // Taking uses presentations up, so each limit needs its own object.
        CardPresentations card({{0x02}, 10}, opened);
        // At 55 ms with an interval of 10, those of 10, 20, 30, 40 and 50 are due. Each Take hands
        // out one until none waits, so the count is the smaller of five and the limit.
        const auto now = opened + milliseconds(55);
        int count = 0;
        while (card.Take(now, kept)) ++count;
        EXPECT_EQ(count, taken) << "kept " << kept;
        // Dropped presentations don't shift the schedule: the next stays on the ten-millisecond
        // steps from the open, at 60, not at 65 counted from now.
        EXPECT_EQ(card.Next(), opened + milliseconds(60)) << "kept " << kept;
    }
}

// This one runs on real time: the card is due every 20 ms, and the read timeouts are far longer so
// that a slow machine doesn't fail the test.
TEST(CardConnection, SendsTheFrameUnaskedAfterTheReportsWritten) {
    korvo_hid::LoopbackConnection connection({{0x02, 0x43, 0x03, 0x0A}, 20});
    uint8_t buffer[64] = {};
    int32_t count = 0;
    // Not yet due just after the open.
    EXPECT_EQ(connection.Read(buffer, sizeof buffer, 0, count), KORVO_HID_TIMEOUT);

    // The second byte, 0x57 against the card's 0x43, tells the written report from a presentation.
    const uint8_t written[] = {0x02, 0x57, 0x03, 0x00};
    int32_t sent = 0;
    ASSERT_EQ(connection.Write(written, sizeof written, 0, 1000, sent), KORVO_HID_OK);
    ASSERT_EQ(connection.Read(buffer, sizeof buffer, 1000, count), KORVO_HID_OK);
    // What was written comes back at its own length of four bytes, not padded to 64 like the
    // card's report.
    EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + count), std::vector<uint8_t>(written, written + 4));

    // Two rounds show that the card is presented again, not just once.
    for (int presentation = 0; presentation < 2; ++presentation) {
        // Filling the buffer with a nonzero byte makes the zeros after the frame prove something:
        // they must come from the read, not from the buffer's earlier contents.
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
    // A buffer smaller than the report is no error; the count tells how much was placed.
    EXPECT_EQ(count, 2);

    // Once closed, the connection answers that it isn't open, even though the card's interval is
    // far shorter than the timeout given.
    connection.Close();
    EXPECT_EQ(connection.Read(buffer, sizeof buffer, 5000, count), KORVO_HID_NOT_OPEN);
}

}  // namespace

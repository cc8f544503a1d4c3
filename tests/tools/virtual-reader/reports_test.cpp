/*
 * Checks the 64-byte reports a virtual reader produces: the answer to an output report, and the
 * frames a card sends unasked. AnswerTo gets a reader from WithBehaviour and the raw output, and
 * gives a report or nothing. PaddedReport also serves as the yardstick for CardFrame, so a fault
 * in its padding would show up in both.
 */
#include "reports.h"

#include <gtest/gtest.h>

namespace tlx8_virtual {
namespace {

// Sets only what the report functions are tested on; the other fields keep the defaults of
// ReaderDescription.
ReaderDescription WithBehaviour(Behaviour behaviour, std::vector<uint8_t> bytes = {}) {
    ReaderDescription description;
    description.serialNumber = "VR";
    description.behaviour = behaviour;
    description.bytes = std::move(bytes);
    return description;
}

TEST(Reports, LoopbackDropsTheReportIdByteTheKernelPutsInFront) {
    // As uhid hands over a 64-byte report: 65 bytes, report id 0 first.
    uint8_t output[65] = {0x00, 0x02, 0x41, 0x42, 0x03, 0x5A};
    output[64] = 0x7F;
    // With the id byte gone, output[n] comes back as echo[n - 1]: 0x5A moves from 5 to 4 and 0x7F
    // from 64 to 63.
    const std::optional<Report> echo = AnswerTo(WithBehaviour(Behaviour::Loopback), output, sizeof output);
    ASSERT_TRUE(echo);
    EXPECT_EQ((*echo)[0], 0x02);
    EXPECT_EQ((*echo)[4], 0x5A);
    EXPECT_EQ((*echo)[63], 0x7F) << "the report's last byte";

    // Shorter output reports come back padded; an empty one as zeros.
    const uint8_t shortOutput[] = {0x00, 0x11};
    const std::optional<Report> padded = AnswerTo(WithBehaviour(Behaviour::Loopback), shortOutput, 2);
    ASSERT_TRUE(padded);
    EXPECT_EQ((*padded)[0], 0x11);
    EXPECT_EQ((*padded)[1], 0x00);
    // Length 0 has not even an id byte to drop, so the length must be checked before one is taken
    // off.
    EXPECT_EQ(AnswerTo(WithBehaviour(Behaviour::Loopback), shortOutput, 0), Report{});
}

TEST(Reports, LongerOutputIsCutToOneReport) {
    uint8_t output[100] = {};
    output[64] = 0x55;  // the report's last byte
    output[65] = 0x66;  // past it
    const std::optional<Report> echo = AnswerTo(WithBehaviour(Behaviour::Loopback), output, sizeof output);
    ASSERT_TRUE(echo);
    EXPECT_EQ((*echo)[63], 0x55);
}

TEST(Reports, FixedReplyWhateverCameIn) {
    const uint8_t output[65] = {0x00, 0x99};
    const std::optional<Report> reply =
        AnswerTo(WithBehaviour(Behaviour::Reply, {0x02, 0x4F, 0x4B}), output, sizeof output);
    // Stops the test here when there is no reply, since the next lines dereference the optional.
    ASSERT_TRUE(reply);
    EXPECT_EQ((*reply)[0], 0x02);
    EXPECT_EQ((*reply)[2], 0x4B);
    EXPECT_EQ((*reply)[3], 0x00);
}

TEST(Reports, SilentReadersAndCardsAnswerNothing) {
    const uint8_t output[65] = {};
    EXPECT_FALSE(AnswerTo(WithBehaviour(Behaviour::Silent), output, sizeof output));
    // A card's bytes are not an answer: they go out through CardFrame, never in reply to an
    // output.
    EXPECT_FALSE(AnswerTo(WithBehaviour(Behaviour::Card, {0x02, 0x03, 0x00}), output, sizeof output));
}

TEST(Reports, PaddedReportTakesAtMostOneReport) {
    const std::vector<uint8_t> many(70, 0x41);
    const Report report = PaddedReport(many.data(), many.size());
    EXPECT_EQ(report[63], 0x41);
    // A null pointer is fine as long as the size is 0.
    EXPECT_EQ(PaddedReport(nullptr, 0), Report{});
}

TEST(Reports, NumberedCardFrameCarriesItsNumberAfterTheFirstByte) {
    ReaderDescription card = WithBehaviour(Behaviour::Card, {0x02, 0x43, 0x03, 0x00});
    // The count 7 must leave no trace in a card that isn't numbered.
    EXPECT_EQ(CardFrame(card, 7), PaddedReport(card.bytes.data(), card.bytes.size())) << "not numbered";

    card.numbered = true;
    // The number is eight uppercase hex digits in ASCII, padded with zeros: 0x12A becomes
    // "0000012A". It goes between the card's first byte and the rest.
    const std::vector<uint8_t> expected = {0x02, '0', '0', '0', '0', '0', '1', '2', 'A', 0x43, 0x03, 0x00};
    EXPECT_EQ(CardFrame(card, 0x12A), PaddedReport(expected.data(), expected.size()));
    // The largest 32-bit count still fits the eight digits.
    const Report last = CardFrame(card, 0xFFFFFFFF);
    EXPECT_EQ(std::string(last.begin() + 1, last.begin() + 9), "FFFFFFFF");

    // The longest card that may be numbered fills the report to its end.
    card.bytes.assign(56, 0x41);
    // 1 first byte, 8 digits and 55 remaining bytes make 64. Thus full[8] is the number's last
    // digit and full[63] the card's last byte.
    const Report full = CardFrame(card, 1);
    EXPECT_EQ(full[8], '1');
    EXPECT_EQ(full[63], 0x41);
}

}  // namespace
}  // namespace tlx8_virtual

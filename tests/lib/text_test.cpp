/*
 * Tests the bounded text helpers: checking an argument's length, formatting into a caller's
 * buffer, and comparing text that may lack a terminator. The formatting tests write into canary
 * buffers larger than the stated capacity, so that a byte written past the end is seen and does
 * not corrupt other memory.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "canary.h"
#include "text.h"

using tlx8::CheckTextArgument;
using tlx8::FormatIntoBuffer;
using tlx8::FormatOutcome;

// 126 is the longest text accepted, not counting the terminator; null is refused, not read.
TEST(CheckTextArgument, AcceptsTextsOfUpTo126Characters) {
    EXPECT_TRUE(CheckTextArgument(""));
    EXPECT_TRUE(CheckTextArgument(std::string(126, 'a').c_str()));
    EXPECT_FALSE(CheckTextArgument(std::string(127, 'a').c_str()));
    EXPECT_FALSE(CheckTextArgument(nullptr));
}

// The limit counts bytes, and those with the top bit set must not be taken as negative or as an
// end.
TEST(CheckTextArgument, CountsHighBytesAsCharacters) {
    EXPECT_TRUE(CheckTextArgument(std::string(126, '\xFF').c_str()));
    EXPECT_FALSE(CheckTextArgument(std::string(127, '\x80').c_str()));
}

TEST(CheckTextArgument, ReadsNoFurtherThan127Bytes) {
    // Exactly 127 nonzero bytes with nothing after them: under AddressSanitizer
    // a read of byte 128 would be reported.
    char* exact = new char[127];
    std::memset(exact, 'a', 127);
    EXPECT_FALSE(CheckTextArgument(exact));
    // A terminator in the last byte leaves 126 characters, the longest accepted text.
    exact[126] = '\0';
    EXPECT_TRUE(CheckTextArgument(exact));
    delete[] exact;
}

TEST(FormatIntoBuffer, CutsAtCapacityAndAlwaysTerminates) {
    struct Case {
        uint32_t capacity;
        const char* expected;
        FormatOutcome outcome;
    };
    // Capacity includes the terminator. The seven characters of USB-HID therefore need 8; with 7,
    // six are kept, and with 1 only the terminator is written.
    const Case cases[] = {
        {8, "USB-HID", FormatOutcome::WrittenWhole},
        {9, "USB-HID", FormatOutcome::WrittenWhole},
        {7, "USB-HI", FormatOutcome::CutShort},
        {2, "U", FormatOutcome::CutShort},
        {1, "", FormatOutcome::CutShort},
    };
    for (const Case& c : cases) {
        CanaryBuffer<16> dest;
        EXPECT_EQ(FormatIntoBuffer(dest.data(), c.capacity, "%s", "USB-HID"), c.outcome) << c.capacity;
        EXPECT_EQ(dest.text(), c.expected) << c.capacity;
        // The first byte after the terminator is at size + 1, and from there on the canary must be
        // intact.
        EXPECT_TRUE(dest.untouchedFrom(dest.text().size() + 1)) << c.capacity;
        // The same text made of two parts is cut at the same place.
        CanaryBuffer<16> formatted;
        EXPECT_EQ(FormatIntoBuffer(formatted.data(), c.capacity, "%s%s", "USB-", "HID"), c.outcome) << c.capacity;
        EXPECT_EQ(formatted.text(), c.expected) << c.capacity;
        EXPECT_TRUE(formatted.untouchedFrom(formatted.text().size() + 1)) << c.capacity;
    }
}

// Zero leaves no room for a terminator, and values with the top bit set are refused. The buffer
// must not receive even an empty text.
TEST(FormatIntoBuffer, RefusedCapacitiesWriteNothing) {
    for (const uint32_t capacity : {0u, 0x80000000u, 0xFFFFFFFFu}) {
        CanaryBuffer<8> dest;
        EXPECT_EQ(FormatIntoBuffer(dest.data(), capacity, "%s", "x"), FormatOutcome::CapacityRefused);
        EXPECT_TRUE(dest.untouchedFrom(0)) << capacity;
    }
}

TEST(FormatIntoBuffer, LargestCapacityWritesOnlyTheText) {
    CanaryBuffer<16> dest;
    // The stated capacity is far larger than the real 16 bytes, so clearing or padding up to it
    // would run out of the buffer. Three characters and a terminator end at offset 4.
    EXPECT_EQ(FormatIntoBuffer(dest.data(), 0x7FFFFFFF, "%s%d", "v", 42), FormatOutcome::WrittenWhole);
    EXPECT_EQ(dest.text(), "v42");
    EXPECT_TRUE(dest.untouchedFrom(4));
}

// The buffer looks the same as when USB-HID is cut at capacity 1; only the outcome tells that
// nothing was lost here.
TEST(FormatIntoBuffer, EmptyTextIsWrittenWholeEvenIntoOneByte) {
    CanaryBuffer<4> dest;
    EXPECT_EQ(FormatIntoBuffer(dest.data(), 1, "%s", ""), FormatOutcome::WrittenWhole);
    EXPECT_EQ(dest.bytes[0], '\0');
    EXPECT_TRUE(dest.untouchedFrom(1));
}

// The rest of the field is not padded with zeros, as strncpy would do.
TEST(FormatIntoBuffer, LeavesBytesAfterTheTerminatorAlone) {
    CanaryBuffer<10> port;
    FormatIntoBuffer(port.data(), 10, "%s", "?");
    EXPECT_EQ(port.text(), "?");
    EXPECT_TRUE(port.untouchedFrom(2));
}

TEST(EqualsBoundedText, ComparesWithinTheBoundOnly) {
    const char scratch[4] = {'A', 'B', 'C', 'D'};  // no terminator
    // All four characters match, yet the result is false because no terminator lies within the
    // bound.
    EXPECT_FALSE(tlx8::EqualsBoundedText(scratch, 4, "ABCD"));
    EXPECT_FALSE(tlx8::EqualsBoundedText(scratch, 4, "ABC"));
    // Bytes after the terminator play no part, so the Z is ignored. The next line shows that case
    // matters.
    EXPECT_TRUE(tlx8::EqualsBoundedText("AB\0Z", 4, "AB"));
    EXPECT_FALSE(tlx8::EqualsBoundedText("ab", 3, "AB"));
    EXPECT_TRUE(tlx8::EqualsBoundedText("", 1, ""));
}

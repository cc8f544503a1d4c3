/*
 * Checks the library's version text, both through the public tlx8LibVer and through
 * WriteVersionText with a version made up by the test. The result is 0 only when the whole text
 * fits; canary buffers show whether a result of 1 came with a shortened text or with nothing
 * written.
 */
#include <gtest/gtest.h>

#include <string>

#include "canary.h"
#include "tlx8.h"
#include "version_text.h"

namespace {

// 29 characters long, so 30 is the smallest capacity that holds it whole. A new file version must
// be entered here as well.
const std::string kFullText = "Korvo TLX-8 Lib ver - 1.1.0.2";

TEST(VersionText, NamesTheLibraryAndItsFileVersion) {
    struct Case {
        uint32_t capacity;
        int32_t result;
        std::string text;
    };
    // At 29 the last digit is lost to the terminator, leaving 28 characters and a result of 1.
    const Case cases[] = {
        {64, 0, kFullText}, {30, 0, kFullText}, {0x7FFFFFFF, 0, kFullText}, {29, 1, kFullText.substr(0, 28)},
        {1, 1, ""},
    };
    for (const Case& c : cases) {
        CanaryBuffer<80> text;
        EXPECT_EQ(tlx8LibVer(text.data(), c.capacity), c.result) << c.capacity;
        EXPECT_EQ(text.text(), c.text) << c.capacity;
        EXPECT_TRUE(text.untouchedFrom(c.text.size() + 1)) << c.capacity;
    }
}

// The result is 1, as for a shortened text, but here the buffer keeps its old content.
TEST(VersionText, RefusedCapacityOrNullTextWritesNothing) {
    for (const uint32_t capacity : {0u, 0x80000000u, 0xFFFFFFFFu}) {
        CanaryBuffer<40> text;
        EXPECT_EQ(tlx8LibVer(text.data(), capacity), 1) << capacity;
        EXPECT_TRUE(text.untouchedFrom(0)) << capacity;
    }
    EXPECT_EQ(tlx8LibVer(nullptr, 64), 1);
}

TEST(VersionText, PrintsTheFourPartsMostSignificantFirst) {
    // Each 32-bit half carries two 16-bit parts, the upper first: 65535 and 10, then 0 and 300.
    // The u suffix keeps the shift of 65535 within unsigned arithmetic.
    const tlx8::FixedFileVersion version{(65535u << 16) | 10u, (0u << 16) | 300u};
    CanaryBuffer<64> text;
    EXPECT_EQ(tlx8::WriteVersionText(&version, text.data(), 64), 0);
    EXPECT_EQ(text.text(), "Korvo TLX-8 Lib ver - 65535.10.0.300");
}

// Without a version, not even the fixed beginning of the text may be written.
TEST(VersionText, UnreadableVersionLeavesTheTextAlone) {
    CanaryBuffer<64> text;
    EXPECT_EQ(tlx8::WriteVersionText(nullptr, text.data(), 64), 1);
    EXPECT_TRUE(text.untouchedFrom(0));
}

}  // namespace

// ReadOwnFileVersion in a program without a version resource, while
// KorvoTLX8.dll, which has one, sits beside it: there is no version to be had.
#include <gtest/gtest.h>

#include "platform/file_version.h"

namespace {

TEST(OwnFileVersion, WithoutAVersionResourceIsNotHadAndLeavesTheVersionAlone) {
    tlx8::FixedFileVersion version{0x12345678, 0x9ABCDEF0};
    EXPECT_FALSE(tlx8::ReadOwnFileVersion(version));
    EXPECT_EQ(version.mostSignificant, 0x12345678u);
    EXPECT_EQ(version.leastSignificant, 0x9ABCDEF0u);
}

}  // namespace

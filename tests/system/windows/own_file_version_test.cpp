// ReadOwnFileVersion in a program of its own, which carries its own version
// resource while KorvoTLX8.dll, with another version, sits beside it: the
// version must be the program's, the module the code is linked into.
#include <gtest/gtest.h>

#include "platform/file_version.h"
#include "test_version.h"

namespace {

TEST(OwnFileVersion, IsReadFromTheModuleTheCodeIsLinkedInto) {
    tlx8::FixedFileVersion version{0xDEADBEEF, 0xDEADBEEF};
    ASSERT_TRUE(tlx8::ReadOwnFileVersion(version));
    EXPECT_EQ(version.mostSignificant, (uint32_t{TEST_FILE_VERSION_MAJOR} << 16) | TEST_FILE_VERSION_MINOR);
    EXPECT_EQ(version.leastSignificant, (uint32_t{TEST_FILE_VERSION_PATCH} << 16) | TEST_FILE_VERSION_TWEAK);
}

}  // namespace

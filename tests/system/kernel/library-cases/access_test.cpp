// A reader whose node only root may open, as devtmpfs makes it without udev.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "exchange.h"
#include "other_user.h"
#include "virtual_readers.h"

namespace kernel_cases {
namespace {

constexpr uid_t kNobody = 65534;

TEST(Access, AnotherUserIsDeniedARootOnlyNode) {
    VirtualReaders readers({"VR-ROOT-ONLY"});
    struct stat node {};
    ASSERT_EQ(::stat(readers.Node("VR-ROOT-ONLY").c_str(), &node), 0);
    ASSERT_EQ(node.st_uid, 0u);
    ASSERT_EQ(node.st_mode & 0777, 0600u);

    // Listing reads sysfs, which is open to everyone; opening is denied.
    EXPECT_EQ(OpenFirstReaderAs(kNobody, kNobody), "count 0 1 open 4");
    EXPECT_EQ(OpenFirstReaderAs(0, 0), "count 0 1 open 0") << "root may open it";
}

}  // namespace
}  // namespace kernel_cases

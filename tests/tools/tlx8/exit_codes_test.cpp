// The tool's exit code and text for each result code of the library: 10
// above each documented failure, 30 for every other code, never one that
// collides with the tool's own (0 to 3) or with another result's.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "tlx8.h"
#include "tlx8/exit_codes.h"

namespace {

using tlx8_tool::ExitCodeFor;
using tlx8_tool::TextFor;

TEST(ToolExitCodes, EachResultCodeHasItsOwnAndTheRestShareThirty) {
    const struct {
        int32_t result;
        int exitCode;
        const char* name;
    } cases[] = {
        {TLX8_OK, 0, "TLX8_OK"},
        {TLX8_ERR_FAILED, 11, "TLX8_ERR_FAILED"},  // the first failure
        {TLX8_ERR_NO_DEVICE, 12, "TLX8_ERR_NO_DEVICE"},
        {3, 30, "unknown result code"},  // a gap between known codes
        {TLX8_ERR_ACCESS_DENIED, 14, "TLX8_ERR_ACCESS_DENIED"},
        {TLX8_ERR_INVALID_ARGUMENT, 15, "TLX8_ERR_INVALID_ARGUMENT"},
        {6, 30, "unknown result code"},
        {TLX8_ERR_BUFFER_TOO_SMALL, 17, "TLX8_ERR_BUFFER_TOO_SMALL"},
        {TLX8_ERR_TOO_MANY_OPEN, 18, "TLX8_ERR_TOO_MANY_OPEN"},
        {9, 30, "unknown result code"},
        {TLX8_ERR_TIMEOUT, 20, "TLX8_ERR_TIMEOUT"},
        {TLX8_ERR_WRITE_FAILED, 21, "TLX8_ERR_WRITE_FAILED"},
        {TLX8_ERR_READ_FAILED, 22, "TLX8_ERR_READ_FAILED"},  // the last known
        {13, 30, "unknown result code"},                     // the first unknown
        {20, 30, "unknown result code"},                     // 10 above would be 30 itself
        {-1, 30, "unknown result code"},
        {std::numeric_limits<int32_t>::max(), 30, "unknown result code"},
        {std::numeric_limits<int32_t>::min(), 30, "unknown result code"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExitCodeFor(c.result), c.exitCode) << "result code " << c.result;
        EXPECT_EQ(std::string(TextFor(c.result).name), c.name) << "result code " << c.result;
    }
}

}  // namespace

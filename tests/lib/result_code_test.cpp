/*
 * Pins the translation from HID status to library result code, once by plain numbers and once by
 * the header's names, so that a change to either side shows up.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "result_code.h"

TEST(TranslateHidStatus, MapsEveryStatusToItsResultCode) {
    // Several statuses share a code: 3 and 5 join 2, for example. From 12 upwards the rows expect
    // 1, and the values around the sign bit check that very large statuses also take this
    // fallback.
    const std::vector<std::pair<HidStatus, tlx8::ResultCode>> table = {
        {0, 0},  {1, 1},  {2, 2},  {3, 2},  {4, 4},   {5, 2},           {6, 10},          {7, 5},           {8, 11},
        {9, 12}, {10, 7}, {11, 8}, {12, 1}, {255, 1}, {0x7FFFFFFFu, 1}, {0x80000000u, 1}, {0xFFFFFFFFu, 1},
    };
    for (const auto& [status, code] : table) {
        EXPECT_EQ(tlx8::TranslateHidStatus(status), code) << "HID status " << status;
    }
}

// The table above would still pass if a header constant were renumbered; these checks would notice
// when that moves a name to another code.
TEST(TranslateHidStatus, HeaderNamesMatchTheTranslation) {
    EXPECT_EQ(tlx8::TranslateHidStatus(KORVO_HID_NOT_OPEN), TLX8_ERR_NO_DEVICE);
    EXPECT_EQ(tlx8::TranslateHidStatus(KORVO_HID_DEVICE_GONE), TLX8_ERR_NO_DEVICE);
    EXPECT_EQ(tlx8::TranslateHidStatus(KORVO_HID_ACCESS_DENIED), TLX8_ERR_ACCESS_DENIED);
    EXPECT_EQ(tlx8::TranslateHidStatus(KORVO_HID_TIMEOUT), TLX8_ERR_TIMEOUT);
    EXPECT_EQ(tlx8::TranslateHidStatus(KORVO_HID_INVALID_ARGUMENT), TLX8_ERR_INVALID_ARGUMENT);
    EXPECT_EQ(tlx8::TranslateHidStatus(KORVO_HID_WRITE_FAILED), TLX8_ERR_WRITE_FAILED);
    EXPECT_EQ(tlx8::TranslateHidStatus(KORVO_HID_READ_FAILED), TLX8_ERR_READ_FAILED);
    EXPECT_EQ(tlx8::TranslateHidStatus(KORVO_HID_BUFFER_TOO_SMALL), TLX8_ERR_BUFFER_TOO_SMALL);
    EXPECT_EQ(tlx8::TranslateHidStatus(KORVO_HID_TOO_MANY_OPEN), TLX8_ERR_TOO_MANY_OPEN);
}

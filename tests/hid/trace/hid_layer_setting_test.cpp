// The one decision of every HID layer's setting: the environment's value,
// unless the process runs with raised privileges. Here the privilege is
// given to the decision; a real setgid process is in privileged_host_test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/hid_layer_setting.h"
#include "trace_file.h"

namespace {

using korvo_platform::HidLayerSetting;

TEST(HidLayerSetting, IsTheEnvironmentsValueUnlessPrivilegesAreRaised) {
    trace_test::SetVariable("KORVO_HID_SETTING_TEST", "value");
    ASSERT_NE(HidLayerSetting("KORVO_HID_SETTING_TEST", false), nullptr);
    EXPECT_STREQ(HidLayerSetting("KORVO_HID_SETTING_TEST", false), "value");
    EXPECT_EQ(HidLayerSetting("KORVO_HID_SETTING_TEST", true), nullptr);
}

TEST(HidLayerSetting, KeepsAnEmptyValueApartFromNone) {
    // The simulated readers: set but empty is no readers, unset the default ones.
    trace_test::SetVariable("KORVO_HID_SETTING_TEST_EMPTY", "");
    const char* empty = HidLayerSetting("KORVO_HID_SETTING_TEST_EMPTY", false);
#ifdef _WIN32
    // The C runtime of Windows removes a variable set to nothing.
    EXPECT_EQ(empty, nullptr);
#else
    ASSERT_NE(empty, nullptr);
    EXPECT_STREQ(empty, "");
#endif
    EXPECT_EQ(HidLayerSetting("KORVO_HID_SETTING_TEST_EMPTY", true), nullptr);
    EXPECT_EQ(HidLayerSetting("KORVO_HID_SETTING_TEST_UNSET", false), nullptr);
    EXPECT_EQ(HidLayerSetting("KORVO_HID_SETTING_TEST_UNSET", true), nullptr);
}

TEST(HidLayerSetting, ByDefaultGoesByThisProcesssPrivileges) {
    // Test programs are not run setuid or setgid.
    ASSERT_FALSE(korvo_platform::RunsWithRaisedPrivileges());
    trace_test::SetVariable("KORVO_HID_SETTING_TEST", "value");
    ASSERT_NE(HidLayerSetting("KORVO_HID_SETTING_TEST"), nullptr);
    EXPECT_STREQ(HidLayerSetting("KORVO_HID_SETTING_TEST"), "value");
}

}  // namespace

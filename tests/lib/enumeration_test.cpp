/*
 * Tests the device count and the two text queries by index against a scripted HID layer that
 * records its calls. Each test starts with two readers, makes library calls, then compares the
 * result with both the script and the recorded arguments. The serial number and description
 * functions share one set of parameterized tests, as they must treat index, selection, buffer and
 * errors alike.
 */
#include <gtest/gtest.h>

#include <string>

#include "canary.h"
#include "fake_hid.h"
#include "tlx8.h"

using fake_hid::Op;

namespace {

constexpr uint16_t kFamily = 0x23E7;

class Enumeration : public ::testing::Test {
protected:
    void SetUp() override {
        fake_hid::Script script;
        script.deviceCount = 2;
        script.serialNumbers = {"A1", "B2"};
        script.products = {"Reader A", "Reader B"};
        fake_hid::Reset(script);
    }
};

TEST_F(Enumeration, CountPassesTheSelectionAndStoresTheHidCount) {
    struct Case {
        int32_t hidCount;
        int32_t result;
    };
    // Only a count of zero turns into an error; 3 and -1 are both reported as success.
    for (const Case c : {Case{0, TLX8_ERR_NO_DEVICE}, Case{3, TLX8_OK}, Case{-1, TLX8_OK}}) {
        fake_hid::CurrentScript().deviceCount = c.hidCount;
        // A value no case uses, so the check proves that the count is stored even when the result
        // is an error.
        int32_t count = 12345;
        EXPECT_EQ(tlx8GetDeviceCount(&count, 0x0815), c.result);
        EXPECT_EQ(count, c.hidCount);
        const fake_hid::Call& call = fake_hid::Calls().back();
        EXPECT_EQ(call.op, Op::Count);
        EXPECT_EQ(call.familyId, kFamily);
        EXPECT_EQ(call.modelId, 0x0815);
    }
}

TEST_F(Enumeration, NullCountIsRefusedWithoutAskingTheHidLayer) {
    EXPECT_EQ(tlx8GetDeviceCount(nullptr, 0), TLX8_ERR_INVALID_ARGUMENT);
    EXPECT_TRUE(fake_hid::Calls().empty());
}

using TextByIndex = int32_t(TLX8_CALL*)(int32_t, uint16_t, char*);

// One row per exported function: the HID call it must cause and the text it must return for index
// 0.
struct TextFunction {
    const char* name;
    TextByIndex function;
    Op op;
    const char* firstText;
};

class TextByIndexTest : public Enumeration, public ::testing::WithParamInterface<TextFunction> {};

TEST_P(TextByIndexTest, PassesIndexSelectionAndCapacityAndReturnsTheText) {
    const TextFunction& f = GetParam();
    // Starts as an empty string because a buffer with no terminator is refused. The 127 bytes are
    // the 126 passed as capacity plus one.
    CanaryBuffer<127> text("");
    EXPECT_EQ(f.function(0, 0x0042, text.data()), TLX8_OK);
    EXPECT_EQ(text.text(), f.firstText);

    ASSERT_EQ(fake_hid::Calls().size(), 1u);
    const fake_hid::Call& call = fake_hid::Calls()[0];
    EXPECT_EQ(call.op, f.op);
    EXPECT_EQ(call.index, 0);
    EXPECT_EQ(call.familyId, kFamily);
    EXPECT_EQ(call.modelId, 0x0042);
    // The same pointer shows that the HID layer writes straight into the caller's buffer.
    EXPECT_EQ(call.buffer, text.data());
    EXPECT_EQ(call.capacity, 126u);
}

TEST_P(TextByIndexTest, IndexIsHandedOverUncheckedAndTheRefusalTranslated) {
    const TextFunction& f = GetParam();
    // Three different refusals all become the one no-device error, while a timeout keeps its own
    // code below.
    for (const HidStatus status : {KORVO_HID_NO_DEVICE, KORVO_HID_NOT_OPEN, KORVO_HID_DEVICE_GONE}) {
        fake_hid::CurrentScript().pastEndStatus = status;
        CanaryBuffer<127> text("");
        EXPECT_EQ(f.function(-5, 0, text.data()), TLX8_ERR_NO_DEVICE);
        EXPECT_EQ(fake_hid::Calls().back().index, -5);
    }
    fake_hid::CurrentScript().pastEndStatus = KORVO_HID_TIMEOUT;
    CanaryBuffer<127> text("");
    // With two readers attached, index 2 is the first past the end.
    EXPECT_EQ(f.function(2, 0, text.data()), TLX8_ERR_TIMEOUT);
}

TEST_P(TextByIndexTest, BufferWithoutTerminatorIsRefusedUntouched) {
    const TextFunction& f = GetParam();
    // At 200 bytes the buffer is longer than the library's text limit, so a search for the
    // terminator stays inside it.
    CanaryBuffer<200> text;  // all nonzero, as an uninitialised buffer may be
    EXPECT_EQ(f.function(0, 0, text.data()), TLX8_ERR_INVALID_ARGUMENT);
    EXPECT_TRUE(text.untouchedFrom(0));
    EXPECT_EQ(f.function(0, 0, nullptr), TLX8_ERR_INVALID_ARGUMENT);
    EXPECT_TRUE(fake_hid::Calls().empty());
}

TEST_P(TextByIndexTest, BufferHoldingAnOldTextIsAccepted) {
    const TextFunction& f = GetParam();
    // The 126 characters put the terminator in the last byte, at offset 126, where it must still
    // be found.
    CanaryBuffer<127> text(std::string(126, 'o').c_str());
    EXPECT_EQ(f.function(1, 0, text.data()), TLX8_OK);
    EXPECT_EQ(fake_hid::Calls().size(), 1u);
}

// The row's name becomes the test's suffix, so it may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Enumeration, TextByIndexTest,
    ::testing::Values(TextFunction{"SerialNumber", tlx8GetSerialNumber, Op::SerialNumber, "A1"},
                      TextFunction{"Description", tlx8GetDescriptionByIndex, Op::Product, "Reader A"}),
    [](const ::testing::TestParamInfo<TextFunction>& info) { return std::string(info.param.name); });

}  // namespace

// Loads the built library by path, as a host application does, and talks to
// the simulated readers through its twelve exports.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "bind_exports.h"
#include "platform/shared_module.h"
#include "tlx8.h"

namespace {

// Loads both modules once for the whole suite and binds the exports again for each test. The
// modules keep their state between tests, so a test that opens a reader should close it.
class HostProgram : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Set before loading so that the simulated layer finds it. Semicolons separate readers,
        // and commas separate serial number, description and an optional product id; only the
        // second reader gives one, 0x0009.
        setenv("KORVO_HID_SIM_READERS", "TLX8-A1,Front desk reader;TLX8-B2,Back office reader,0x0009", 1);
        // The simulated HID layer is loaded first, so the library's need for
        // libKorvoUsbHid.so.1 is met by it, whatever else the system has.
        hid_ = korvo_platform::LoadModule(SIM_HID_LIBRARY_PATH, error_, korvo_platform::ModuleScope::ForLaterModules);
        // Skipped when the first load failed, so error_ still holds the message of that failure.
        if (hid_ != nullptr) library_ = korvo_platform::LoadModule(TLX8_LIBRARY_PATH, error_);
    }

    void SetUp() override {
        // The suite setup only stores its results; a failed assertion here keeps the test body
        // from running on null modules.
        ASSERT_NE(hid_, nullptr) << error_;
        ASSERT_NE(library_, nullptr) << error_;
        ASSERT_TRUE(
            ResolveTlx8Exports([](const char* name) { return korvo_platform::ModuleFunction(library_, name); }, api_));
    }

    static korvo_platform::ModuleHandle hid_;
    static korvo_platform::ModuleHandle library_;
    static std::string error_;
    Tlx8Exports api_{};
};

korvo_platform::ModuleHandle HostProgram::hid_ = nullptr;
korvo_platform::ModuleHandle HostProgram::library_ = nullptr;
std::string HostProgram::error_;

TEST_F(HostProgram, EnumeratesTheReaders) {
    int32_t count = 0;
    EXPECT_EQ(api_.GetDeviceCount(&count, 0), TLX8_OK);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(api_.GetDeviceCount(&count, 0x0009), TLX8_OK);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(api_.GetDeviceCount(&count, 0x0777), TLX8_ERR_NO_DEVICE);
    EXPECT_EQ(count, 0);

    // Must start terminated, since the text functions refuse a buffer without a terminator. Each
    // successful call leaves it terminated for the next.
    char text[TLX8_TEXT_LIMIT] = "";
    EXPECT_EQ(api_.GetSerialNumber(1, 0, text), TLX8_OK);
    EXPECT_STREQ(text, "TLX8-B2");
    // The index counts within the selection: the back office reader is index 0 under model 0x0009
    // but index 1 under model 0.
    EXPECT_EQ(api_.GetDescriptionByIndex(0, 0x0009, text), TLX8_OK);
    EXPECT_STREQ(text, "Back office reader");
    EXPECT_EQ(api_.GetSerialNumber(2, 0, text), TLX8_ERR_NO_DEVICE);
}

TEST_F(HostProgram, AddressesAReaderBySerialNumber) {
    int32_t index = -1;
    EXPECT_EQ(api_.GetIndex("TLX8-B2", &index), TLX8_OK);
    EXPECT_EQ(index, 1);
    char text[TLX8_TEXT_LIMIT] = "";
    EXPECT_EQ(api_.GetDescriptionBySerialNumber("TLX8-A1", text), TLX8_OK);
    EXPECT_STREQ(text, "Front desk reader");
    // Needs no initial text, unlike the buffer above, because the port call writes its answer
    // without looking for an old one.
    char port[TLX8_PORT_TEXT_SIZE];
    EXPECT_EQ(api_.GetPort("TLX8-A1", port), TLX8_OK);
    EXPECT_STREQ(port, "USB-HID");
    int32_t type = 0;
    EXPECT_EQ(api_.GetDeviceType("TLX8-A1", &type), TLX8_OK);
    EXPECT_EQ(type, TLX8_DEVICE_TYPE_USB_HID);

    // The search is case-sensitive, and a failed one stores 0 over the index found earlier.
    EXPECT_EQ(api_.GetIndex("tlx8-a1", &index), TLX8_ERR_NO_DEVICE);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(api_.GetPort("nobody", port), TLX8_ERR_NO_DEVICE);
    EXPECT_STREQ(port, "?");
}

TEST_F(HostProgram, ExchangesAFrameWithALoopbackReader) {
    int32_t index = -1;
    ASSERT_EQ(api_.GetIndex("TLX8-B2", &index), TLX8_OK);
    uint32_t device = 0;
    // Open takes the index that GetIndex returned, counted over all models.
    ASSERT_EQ(api_.Open(&device, static_cast<uint32_t>(index)), TLX8_OK);
    EXPECT_NE(device, 0u);

    const uint8_t frame[] = {0x02, 0x10, 0x20, 0x30, 0x03, 0x7E};
    int32_t written = 0;
    EXPECT_EQ(api_.Write(device, frame, sizeof frame, &written, 1000), TLX8_OK);
    EXPECT_EQ(written, 6);

    uint8_t reply[TLX8_REPORT_SIZE] = {};
    int32_t received = 0;
    EXPECT_EQ(api_.Read(device, reply, sizeof reply, &received, 1000), TLX8_OK);
    ASSERT_EQ(received, 6);
    EXPECT_EQ(std::string(reply, reply + 6), std::string(frame, frame + 6));

    // The single frame has already been read back, so nothing is left and the short wait runs out.
    EXPECT_EQ(api_.Read(device, reply, sizeof reply, &received, 1), TLX8_ERR_TIMEOUT);
    EXPECT_EQ(api_.Close(device), TLX8_OK);
    // Closing ends the handle's life, so a second Close and a later Write both find no device.
    EXPECT_EQ(api_.Close(device), TLX8_ERR_NO_DEVICE);
    EXPECT_EQ(api_.Write(device, frame, sizeof frame, &written, 0), TLX8_ERR_NO_DEVICE);
    EXPECT_EQ(api_.Open(nullptr, 0), TLX8_ERR_INVALID_ARGUMENT);
    // Two readers occupy indexes 0 and 1, so 2 is the first past the end.
    EXPECT_EQ(api_.Open(&device, 2), TLX8_ERR_NO_DEVICE);
}

TEST_F(HostProgram, ReportsItsVersion) {
    char text[64];
    EXPECT_EQ(api_.LibVer(text, sizeof text), 0);
    EXPECT_STREQ(text, "Korvo TLX-8 Lib ver - 1.1.0.2");
}

}  // namespace

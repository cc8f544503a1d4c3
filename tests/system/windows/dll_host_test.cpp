// A Windows host's view of KorvoTLX8.dll: loaded by name, its twelve
// functions found by their plain names, and driven through the simulated
// KorvoUsbHid.dll, which the host loads first from sim\ so that the library's
// import is met by it. Every call crosses two __stdcall boundaries, so a
// wrong convention or argument size shows up here.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "module_paths.h"
#include "tlx8.h"
#include "bind_exports.h"

namespace {

::testing::AssertionResult ResolveExports(HMODULE module, Tlx8Exports& api) {
    // The bare names go to GetProcAddress as they are, so an export under a decorated __stdcall
    // name would not be found.
    return ResolveTlx8Exports([module](const char* name) { return GetProcAddress(module, name); }, api);
}

// The simulated HID layer is loaded once for the suite, while the library is loaded and freed
// around each test, so the addresses in api_ hold only within one test. A failed ASSERT in SetUp
// skips the test body, but TearDown still runs, hence its null check.
class WindowsHost : public ::testing::Test {
protected:
    // The simulated readers of this program. The HID layer reads them once,
    // on first use, from the C runtime's environment.
    static void SetUpTestSuite() {
        // Readers are separated by semicolons, their fields by commas: serial number, description
        // and an optional model number. The cases below find the two readers that give no model
        // under 0x0008.
        _putenv_s("KORVO_HID_SIM_READERS",
                  "WIN-0001,Entrance reader;WIN-0002,Vault reader,0x0031;WIN-0003,Entrance reader");
        // Stays loaded for the rest of the program.
        simulatedHidLayer_ = LoadLibraryW(BesideThisProgram(L"sim\\KorvoUsbHid.dll").c_str());
    }
    void SetUp() override {
        ASSERT_NE(simulatedHidLayer_, nullptr) << "LoadLibrary of sim\\KorvoUsbHid.dll failed";
        module_ = LoadLibraryW(L"KorvoTLX8.dll");
        ASSERT_NE(module_, nullptr) << "LoadLibrary failed: " << GetLastError();
        ASSERT_TRUE(ResolveExports(module_, api_));
    }
    void TearDown() override {
        if (module_ != nullptr) FreeLibrary(module_);
    }

    static HMODULE simulatedHidLayer_;
    HMODULE module_ = nullptr;
    Tlx8Exports api_{};
};

HMODULE WindowsHost::simulatedHidLayer_ = nullptr;

TEST_F(WindowsHost, FindsTheLibraryBesideItselfOnTheHidLayerLoadedFirst) {
    EXPECT_EQ(ModulePath(module_), BesideThisProgram(L"KorvoTLX8.dll"));
    // GetModuleHandleW adds no reference, so there is nothing to free here.
    const HMODULE hid = GetModuleHandleW(L"KorvoUsbHid.dll");
    EXPECT_EQ(hid, simulatedHidLayer_) << "the library's KorvoUsbHid.dll is not the one loaded first";
    EXPECT_EQ(ModulePath(hid), BesideThisProgram(L"sim\\KorvoUsbHid.dll"));
}

// Model 0 selects every reader, and an index counts within the selection: WIN-0003 is at index 2
// under model 0 but at index 1 under 0x0008.
TEST_F(WindowsHost, CountsAndNamesTheReadersByIndex) {
    struct Case {
        uint16_t modelId;
        int32_t count;
        std::vector<std::string> serialNumbers;
        std::vector<std::string> descriptions;
    };
    const Case cases[] = {
        {0, 3, {"WIN-0001", "WIN-0002", "WIN-0003"}, {"Entrance reader", "Vault reader", "Entrance reader"}},
        {0x0031, 1, {"WIN-0002"}, {"Vault reader"}},
        {0x0008, 2, {"WIN-0001", "WIN-0003"}, {"Entrance reader", "Entrance reader"}},
        {0x7777, 0, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.modelId);
        int32_t count = -1;
        EXPECT_EQ(api_.GetDeviceCount(&count, c.modelId), c.count > 0 ? TLX8_OK : TLX8_ERR_NO_DEVICE);
        EXPECT_EQ(count, c.count);
        // Goes one index past the end, which must give no device. With a count of 0, index 0 is
        // that one check.
        for (int32_t index = 0; index <= c.count; ++index) {
            char serialNumber[TLX8_TEXT_LIMIT] = "";
            char description[TLX8_TEXT_LIMIT] = "";
            const bool present = index < c.count;
            EXPECT_EQ(api_.GetSerialNumber(index, c.modelId, serialNumber), present ? TLX8_OK : TLX8_ERR_NO_DEVICE);
            EXPECT_EQ(api_.GetDescriptionByIndex(index, c.modelId, description),
                      present ? TLX8_OK : TLX8_ERR_NO_DEVICE);
            if (present) {
                EXPECT_EQ(serialNumber, c.serialNumbers[static_cast<size_t>(index)]);
                EXPECT_EQ(description, c.descriptions[static_cast<size_t>(index)]);
            }
        }
    }
}

// The lower-case serial number shows that matching is case-sensitive. A failed lookup still writes
// its outputs: the index and the device type go from -1 to 0, and the port becomes "?".
TEST_F(WindowsHost, AddressesReadersBySerialNumber) {
    struct Case {
        const char* serialNumber;
        int32_t result;
        int32_t index;
        std::string description;
        std::string port;
        int32_t deviceType;
    };
    const Case cases[] = {
        {"WIN-0001", TLX8_OK, 0, "Entrance reader", "USB-HID", TLX8_DEVICE_TYPE_USB_HID},
        {"WIN-0003", TLX8_OK, 2, "Entrance reader", "USB-HID", TLX8_DEVICE_TYPE_USB_HID},
        {"WIN-0002", TLX8_OK, 1, "Vault reader", "USB-HID", TLX8_DEVICE_TYPE_USB_HID},
        {"win-0002", TLX8_ERR_NO_DEVICE, 0, "", "?", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.serialNumber);
        int32_t index = -1;
        char description[TLX8_TEXT_LIMIT] = "";
        char port[TLX8_PORT_TEXT_SIZE] = "";
        int32_t deviceType = -1;
        EXPECT_EQ(api_.GetIndex(c.serialNumber, &index), c.result);
        EXPECT_EQ(index, c.index);
        EXPECT_EQ(api_.GetDescriptionBySerialNumber(c.serialNumber, description), c.result);
        EXPECT_EQ(description, c.description);
        EXPECT_EQ(api_.GetPort(c.serialNumber, port), c.result);
        EXPECT_EQ(port, c.port);
        EXPECT_EQ(api_.GetDeviceType(c.serialNumber, &deviceType), c.result);
        EXPECT_EQ(deviceType, c.deviceType);
    }
}

TEST_F(WindowsHost, ExchangesFramesWithEachReader) {
    // The position in this list is also the index of the reader opened, so it must not outgrow the
    // three simulated readers. The second frame holds 0x03 twice: a read that stopped one byte
    // after the first would return 4 bytes instead of 7.
    const std::vector<std::vector<uint8_t>> frames = {
        {0x02, 0x41, 0x03, 0x5A},
        {0x02, 0x10, 0x03, 0x20, 0x30, 0x03, 0x7E},
        {0x02, 'O', 'K', 0x03, 0x01},
    };
    for (uint32_t reader = 0; reader < frames.size(); ++reader) {
        SCOPED_TRACE(reader);
        const std::vector<uint8_t>& frame = frames[reader];
        uint32_t device = 0;
        ASSERT_EQ(api_.Open(&device, reader), TLX8_OK);
        EXPECT_NE(device, 0u);

        int32_t written = -1;
        EXPECT_EQ(api_.Write(device, frame.data(), static_cast<uint32_t>(frame.size()), &written, 1000), TLX8_OK);
        EXPECT_EQ(written, static_cast<int32_t>(frame.size()));

        uint8_t reply[TLX8_REPORT_SIZE] = {};
        int32_t received = -1;
        EXPECT_EQ(api_.Read(device, reply, sizeof reply, &received, 1000), TLX8_OK);
        // Fatal, because received becomes the end of the range copied below; a leftover -1 would
        // make that range invalid.
        ASSERT_EQ(received, static_cast<int32_t>(frame.size()));
        EXPECT_EQ(std::vector<uint8_t>(reply, reply + received), frame);

        // With a timeout of 0 and the echo already taken, this shows that nothing more is queued
        // for the reader.
        EXPECT_EQ(api_.Read(device, reply, sizeof reply, &received, 0), TLX8_ERR_TIMEOUT);
        EXPECT_EQ(api_.Close(device), TLX8_OK);
        // The first Close retires the handle, so the second finds no device under it.
        EXPECT_EQ(api_.Close(device), TLX8_ERR_NO_DEVICE);
    }
}

TEST_F(WindowsHost, ReportsTheVersionOfItsOwnFile) {
    char text[64];
    EXPECT_EQ(api_.LibVer(text, sizeof text), 0);
    EXPECT_STREQ(text, "Korvo TLX-8 Lib ver - 1.1.0.2");
    // The full text has 29 characters and needs 30 bytes with its terminator. Given 29, LibVer
    // returns 1 and leaves the first 28 characters, terminated, so the final "2" is lost.
    EXPECT_EQ(api_.LibVer(text, 29), 1);
    EXPECT_STREQ(text, "Korvo TLX-8 Lib ver - 1.1.0.");
}

TEST_F(WindowsHost, WorksFromThreadsStartedAfterLoading) {
    // Each thread's start and end is announced to the library's entry.
    std::vector<int32_t> results(4, -1);
    std::vector<std::thread> threads;
    // Each thread writes its own element of results, which is never resized while they run, so the
    // references stay good and no lock is needed. The values are read only after every join; a
    // failed call leaves -1 in place of the count of 3.
    for (int32_t& result : results) {
        threads.emplace_back([&] {
            int32_t count = 0;
            result = api_.GetDeviceCount(&count, 0) == TLX8_OK ? count : -1;
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(results, std::vector<int32_t>(4, 3));
}

// A plain TEST, not one of the fixture's: a module_ held by SetUp would be a second reference, and
// FreeLibrary here would then not unload the library. Each round must drop the last reference for
// the final check to find no module.
TEST(WindowsHostLoading, LoadsAndUnloadsAgainAndAgain) {
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const HMODULE module = LoadLibraryW(L"KorvoTLX8.dll");
        ASSERT_NE(module, nullptr);
        Tlx8Exports api{};
        ASSERT_TRUE(ResolveExports(module, api));
        char text[64];
        EXPECT_EQ(api.LibVer(text, sizeof text), 0);
        EXPECT_TRUE(FreeLibrary(module));
        EXPECT_EQ(GetModuleHandleW(L"KorvoTLX8.dll"), nullptr) << "still loaded after FreeLibrary";
    }
}

}  // namespace

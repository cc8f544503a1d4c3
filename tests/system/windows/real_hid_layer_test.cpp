// KorvoTLX8.dll on the HID layer for real readers beside it, under Wine's
// own SetupAPI and hid.dll with no reader attached: Wine's HID bus as this
// build's prefix has it offers no hidraw devices, so there is none to find.
#include <windows.h>

#include <gtest/gtest.h>

#include "module_paths.h"
#include "tlx8.h"
#include "bind_exports.h"

namespace {

TEST(RealHidLayer, FindsNoReaderAndRefusesEveryIndex) {
    const HMODULE module = LoadLibraryW(L"KorvoTLX8.dll");
    ASSERT_NE(module, nullptr) << "LoadLibrary failed: " << GetLastError();
    Tlx8Exports api{};
    ASSERT_TRUE(ResolveTlx8Exports([module](const char* name) { return GetProcAddress(module, name); }, api));
    EXPECT_EQ(ModulePath(GetModuleHandleW(L"KorvoUsbHid.dll")), BesideThisProgram(L"KorvoUsbHid.dll"));

    for (const uint16_t modelId : {0, 8}) {
        int32_t count = -1;
        EXPECT_EQ(api.GetDeviceCount(&count, modelId), TLX8_ERR_NO_DEVICE);
        EXPECT_EQ(count, 0);
        char text[TLX8_TEXT_LIMIT] = "";
        EXPECT_EQ(api.GetSerialNumber(0, modelId, text), TLX8_ERR_NO_DEVICE);
        EXPECT_EQ(api.GetDescriptionByIndex(0, modelId, text), TLX8_ERR_NO_DEVICE);
    }
    int32_t index = -1;
    EXPECT_EQ(api.GetIndex("TLX8-SIM-0001", &index), TLX8_ERR_NO_DEVICE);
    uint32_t device = 0;
    EXPECT_EQ(api.Open(&device, 0), TLX8_ERR_NO_DEVICE);
    EXPECT_EQ(device, 0u);
    EXPECT_TRUE(FreeLibrary(module));
}

}  // namespace

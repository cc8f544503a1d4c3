// The library's loader entry, called as the loader calls it.
#include <windows.h>

#include <gtest/gtest.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID reserved);

namespace {

TEST(DllMain, ReportsSuccessForEveryNotification) {
    const DWORD reasons[] = {DLL_PROCESS_ATTACH, DLL_THREAD_ATTACH, DLL_THREAD_DETACH, DLL_PROCESS_DETACH};
    // Static loading passes a non-null `reserved`, dynamic loading a null one.
    int staticLoad = 1;
    for (LPVOID reserved : {static_cast<LPVOID>(nullptr), static_cast<LPVOID>(&staticLoad)}) {
        for (const DWORD reason : reasons) {
            EXPECT_EQ(DllMain(GetModuleHandleW(nullptr), reason, reserved), TRUE) << "reason " << reason;
        }
    }
}

}  // namespace

// The version resource of the built KorvoTLX8.dll, read as Windows programs
// read it: the fixed record and the string table.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "module_paths.h"

namespace {

// SetUp loads the DLL's version block once per test, and the tests then look values up in it
// through Query. A failed ASSERT in SetUp keeps the test body from running, so Query never works
// on an unloaded block.
class DllVersionResource : public ::testing::Test {
protected:
    void SetUp() override {
        const std::wstring path = BesideThisProgram(L"KorvoTLX8.dll");
        DWORD handle = 0;
        // The size has to be asked for first, because GetFileVersionInfoW fills a buffer that the
        // caller provides. A DLL that cannot be found gives 0 as well, not just one without a
        // resource.
        const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &handle);
        ASSERT_NE(size, 0u) << "no version resource in KorvoTLX8.dll";
        block_.resize(size);
        ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), handle, size, block_.data()));
    }

    // The value at `subBlock`, or null when there is none.
    const void* Query(const std::wstring& subBlock, UINT& length) const {
        void* value = nullptr;
        // Cleared so that a failed lookup cannot leave the length of an earlier query behind.
        length = 0;
        if (!VerQueryValueW(block_.data(), subBlock.c_str(), &value, &length)) return nullptr;
        return value;
    }

    // Query returns pointers into this buffer, so they hold only while the fixture lives and the
    // buffer is not resized.
    std::vector<unsigned char> block_;
};

TEST_F(DllVersionResource, FixedRecordCarriesFileAndProductVersion) {
    UINT length = 0;
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(Query(L"\\", length));
    ASSERT_NE(fixed, nullptr);
    ASSERT_GE(length, sizeof(VS_FIXEDFILEINFO));
    EXPECT_EQ(fixed->dwSignature, VS_FFI_SIGNATURE);
    // 1.1.0.2 and 1.0.0.0, as (major << 16 | minor) and (patch << 16 | tweak).
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00010001u);
    EXPECT_EQ(fixed->dwFileVersionLS, 0x00000002u);
    EXPECT_EQ(fixed->dwProductVersionMS, 0x00010000u);
    EXPECT_EQ(fixed->dwProductVersionLS, 0x00000000u);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_DLL));
}

TEST_F(DllVersionResource, StringTableNamesTheFileAndItsVersions) {
    UINT length = 0;
    const auto* translation = static_cast<const WORD*>(Query(L"\\VarFileInfo\\Translation", length));
    ASSERT_NE(translation, nullptr);
    // For this value the length counts bytes, so two WORDs need 4. The check comes before
    // translation[1] is read.
    ASSERT_GE(length, 2 * sizeof(WORD));
    EXPECT_EQ(translation[0], 0x0409);  // US English
    // 1200 is 0x04B0. Together with language 0x0409 it forms the table name 040904B0 that the next
    // lookups use.
    EXPECT_EQ(translation[1], 1200);    // Unicode

    struct Entry {
        const wchar_t* name;
        std::wstring value;  // empty: any non-empty text
    };
    const Entry entries[] = {
        {L"OriginalFilename", L"KorvoTLX8.dll"},
        {L"FileVersion", L"1.1.0.2"},
        {L"ProductVersion", L"1.0.0.0"},
        {L"FileDescription", L""},
        {L"ProductName", L""},
        {L"CompanyName", L""},
        {L"InternalName", L""},
    };
    for (const Entry& entry : entries) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(entry.name)));
        const auto* text =
            static_cast<const wchar_t*>(Query(std::wstring(L"\\StringFileInfo\\040904B0\\") + entry.name, length));
        // Ends the test at the first missing string, since the lines below read through the
        // pointer.
        ASSERT_NE(text, nullptr);
        if (entry.value.empty()) {
            EXPECT_GT(std::wstring(text).size(), 0u);
        } else {
            EXPECT_EQ(std::wstring(text), entry.value);
        }
    }
}

}  // namespace

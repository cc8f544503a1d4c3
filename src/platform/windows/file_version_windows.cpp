// The file version from the version resource of the module this code is
// linked into. The module is found from its handle, not searched for by
// name: a search by name goes through the DLL search order (current folder,
// PATH), where another file of the same name could answer.
#include <windows.h>

#include <new>
#include <vector>

#include "platform/file_version.h"

namespace tlx8 {
namespace {

// The longest path Windows can hand out, in characters with the terminator.
constexpr DWORD kLongestPath = 32768;

// The full path of the module holding this function, into `path`.
bool OwnModulePath(std::vector<wchar_t>& path) {
    HMODULE module = nullptr;
    const DWORD flags = GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT;
    if (!GetModuleHandleExW(flags, reinterpret_cast<LPCWSTR>(&OwnModulePath), &module)) return false;
    path.assign(kLongestPath, L'\0');
    const DWORD length = GetModuleFileNameW(module, path.data(), kLongestPath);
    // A length of the whole buffer means the path was cut.
    return length > 0 && length < kLongestPath;
}

}  // namespace

bool ReadOwnFileVersion(FixedFileVersion& version) {
    try {
        std::vector<wchar_t> path;
        if (!OwnModulePath(path)) return false;

        DWORD fileInfoHandle = 0;
        const DWORD size = GetFileVersionInfoSizeW(path.data(), &fileInfoHandle);
        if (size == 0) return false;
        std::vector<unsigned char> block(size);
        if (!GetFileVersionInfoW(path.data(), fileInfoHandle, size, block.data())) return false;

        void* record = nullptr;
        UINT length = 0;
        if (!VerQueryValueW(block.data(), L"\\", &record, &length)) return false;
        if (record == nullptr || length < sizeof(VS_FIXEDFILEINFO)) return false;
        const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(record);
        if (fixed->dwSignature != VS_FFI_SIGNATURE) return false;

        version.mostSignificant = fixed->dwFileVersionMS;
        version.leastSignificant = fixed->dwFileVersionLS;
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace tlx8

// Tlx8() on Windows: KorvoTLX8.dll from the program's own folder, which
// Windows searches first, as it does for the HID layer the DLL imports.
#include <windows.h>

#include <stdexcept>
#include <string>

#include "library.h"

namespace kernel_cases {

const tlx8_host::Tlx8Exports& Tlx8() {
    static const tlx8_host::Tlx8Exports exports = [] {
        HMODULE module = LoadLibraryW(L"KorvoTLX8.dll");
        if (module == nullptr) {
            throw std::runtime_error("cannot load KorvoTLX8.dll: error " + std::to_string(GetLastError()));
        }
        tlx8_host::Tlx8Exports bound;
        const std::string missing = tlx8_host::BindTlx8Exports(
            [module](const char* name) { return GetProcAddress(module, name); }, bound);
        if (!missing.empty()) throw std::runtime_error("KorvoTLX8.dll lacks" + missing);
        return bound;
    }();
    return exports;
}

}  // namespace kernel_cases

/*
 * Loads the library on first use, binds its exports into one table and hands out that same table
 * from then on. The serial number helper goes through the table like any other caller.
 */
#include "library.h"

#include <cstdlib>
#include <stdexcept>

#include "platform/shared_module.h"

namespace kernel_cases {

const tlx8_host::Tlx8Exports& Tlx8() {
    // A static local is initialized once even when threads race to it; if the initializer throws,
    // the next call tries again. The module is not unloaded here, because the bound functions lie
    // inside it.
    static const tlx8_host::Tlx8Exports exports = [] {
#ifdef _WIN32
        // By name, as Windows searches the program's own folder first.
        const char* path = "KorvoTLX8.dll";
#else
        const char* path = std::getenv("TLX8_LIBRARY");
        if (path == nullptr || *path == '\0') throw std::runtime_error("TLX8_LIBRARY names no library");
#endif
        std::string error;
        const korvo_platform::ModuleHandle module = korvo_platform::LoadModule(path, error);
        if (module == nullptr) throw std::runtime_error("cannot load " + std::string(path) + ": " + error);
        tlx8_host::Tlx8Exports bound;
        const std::string missing = tlx8_host::BindTlx8Exports(
            [module](const char* name) { return korvo_platform::ModuleFunction(module, name); }, bound);
        if (!missing.empty()) throw std::runtime_error(std::string(path) + " lacks" + missing);
        return bound;
    }();
    return exports;
}

std::string SerialAt(int32_t index, uint16_t modelId, int32_t* code) {
    TextBuffer serial;
    const int32_t result = Tlx8().GetSerialNumber(index, modelId, serial.text);
    // Set on success too, so a caller can tell an empty serial number from a failed lookup.
    if (code != nullptr) *code = result;
    return result == TLX8_OK ? serial.str() : std::string();
}

}  // namespace kernel_cases

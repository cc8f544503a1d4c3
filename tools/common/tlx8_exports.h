// The twelve exports of KorvoTLX8, bound by name at run time, as a host
// program that loads the library itself finds them (dlsym on Linux,
// GetProcAddress on Windows).
#ifndef TLX8_COMMON_TLX8_EXPORTS_H
#define TLX8_COMMON_TLX8_EXPORTS_H

#include <string>
#include <type_traits>

#include "tlx8.h"

namespace tlx8_host {

struct Tlx8Exports {
    decltype(&tlx8LibVer) LibVer = nullptr;
    decltype(&tlx8GetDeviceCount) GetDeviceCount = nullptr;
    decltype(&tlx8GetSerialNumber) GetSerialNumber = nullptr;
    decltype(&tlx8GetDescriptionByIndex) GetDescriptionByIndex = nullptr;
    decltype(&tlx8GetIndex) GetIndex = nullptr;
    decltype(&tlx8GetDescriptionBySerialNumber) GetDescriptionBySerialNumber = nullptr;
    decltype(&tlx8GetPort) GetPort = nullptr;
    decltype(&tlx8GetDeviceType) GetDeviceType = nullptr;
    decltype(&tlx8Open) Open = nullptr;
    decltype(&tlx8Close) Close = nullptr;
    decltype(&tlx8Write) Write = nullptr;
    decltype(&tlx8Read) Read = nullptr;
};

// Fills `exports` with `lookup(name)` for each export, where `lookup` gives
// the address of an exported name or null. Returns the names not found, each
// after a space; empty when all twelve were bound.
template <typename Lookup>
std::string BindTlx8Exports(Lookup lookup, Tlx8Exports& exports) {
    std::string missing;
    const auto bind = [&](const char* name, auto& function) {
        // Through void (*)(): the one function type that converts to any
        // other without a warning, whether `lookup` gives an object pointer
        // (dlsym) or a function pointer (GetProcAddress).
        const auto address = reinterpret_cast<void (*)()>(lookup(name));
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(address);
        if (function == nullptr) missing += std::string(" ") + name;
    };
    bind("tlx8LibVer", exports.LibVer);
    bind("tlx8GetDeviceCount", exports.GetDeviceCount);
    bind("tlx8GetSerialNumber", exports.GetSerialNumber);
    bind("tlx8GetDescriptionByIndex", exports.GetDescriptionByIndex);
    bind("tlx8GetIndex", exports.GetIndex);
    bind("tlx8GetDescriptionBySerialNumber", exports.GetDescriptionBySerialNumber);
    bind("tlx8GetPort", exports.GetPort);
    bind("tlx8GetDeviceType", exports.GetDeviceType);
    bind("tlx8Open", exports.Open);
    bind("tlx8Close", exports.Close);
    bind("tlx8Write", exports.Write);
    bind("tlx8Read", exports.Read);
    return missing;
}

}  // namespace tlx8_host

#endif

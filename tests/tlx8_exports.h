// The twelve exports of KorvoTLX8, as a host program finds them by name in
// the loaded library (dlsym on Linux, GetProcAddress on Windows).
#ifndef TLX8_TESTS_TLX8_EXPORTS_H
#define TLX8_TESTS_TLX8_EXPORTS_H

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "tlx8.h"

struct Tlx8Exports {
    decltype(&tlx8LibVer) LibVer;
    decltype(&tlx8GetDeviceCount) GetDeviceCount;
    decltype(&tlx8GetSerialNumber) GetSerialNumber;
    decltype(&tlx8GetDescriptionByIndex) GetDescriptionByIndex;
    decltype(&tlx8GetIndex) GetIndex;
    decltype(&tlx8GetDescriptionBySerialNumber) GetDescriptionBySerialNumber;
    decltype(&tlx8GetPort) GetPort;
    decltype(&tlx8GetDeviceType) GetDeviceType;
    decltype(&tlx8Open) Open;
    decltype(&tlx8Close) Close;
    decltype(&tlx8Write) Write;
    decltype(&tlx8Read) Read;
};

// Fills `api` with `lookup(name)` for each export, where `lookup` gives the
// address of an exported name or null. Fails naming the exports not found.
template <typename Lookup>
::testing::AssertionResult ResolveTlx8Exports(Lookup lookup, Tlx8Exports& api) {
    std::string missing;
    const auto resolve = [&](const char* name, auto& function) {
        // Through void (*)(): the one function type that converts to any
        // other without a warning, whether `lookup` gives an object pointer
        // (dlsym) or a function pointer (GetProcAddress).
        const auto address = reinterpret_cast<void (*)()>(lookup(name));
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(address);
        if (function == nullptr) missing += std::string(" ") + name;
    };
    resolve("tlx8LibVer", api.LibVer);
    resolve("tlx8GetDeviceCount", api.GetDeviceCount);
    resolve("tlx8GetSerialNumber", api.GetSerialNumber);
    resolve("tlx8GetDescriptionByIndex", api.GetDescriptionByIndex);
    resolve("tlx8GetIndex", api.GetIndex);
    resolve("tlx8GetDescriptionBySerialNumber", api.GetDescriptionBySerialNumber);
    resolve("tlx8GetPort", api.GetPort);
    resolve("tlx8GetDeviceType", api.GetDeviceType);
    resolve("tlx8Open", api.Open);
    resolve("tlx8Close", api.Close);
    resolve("tlx8Write", api.Write);
    resolve("tlx8Read", api.Read);
    if (missing.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "not exported:" << missing;
}

#endif

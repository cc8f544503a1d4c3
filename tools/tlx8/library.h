// The KorvoTLX8 library, loaded at run time so that the HID layer under it
// can be chosen first.
#ifndef TLX8_TOOL_LIBRARY_H
#define TLX8_TOOL_LIBRARY_H

#include <string>

#include "tlx8.h"

namespace tlx8_tool {

// The twelve exports of the library.
struct Tlx8Library {
    decltype(&tlx8LibVer) libVer = nullptr;
    decltype(&tlx8GetDeviceCount) getDeviceCount = nullptr;
    decltype(&tlx8GetSerialNumber) getSerialNumber = nullptr;
    decltype(&tlx8GetDescriptionByIndex) getDescriptionByIndex = nullptr;
    decltype(&tlx8GetIndex) getIndex = nullptr;
    decltype(&tlx8GetDescriptionBySerialNumber) getDescriptionBySerialNumber = nullptr;
    decltype(&tlx8GetPort) getPort = nullptr;
    decltype(&tlx8GetDeviceType) getDeviceType = nullptr;
    decltype(&tlx8Open) open = nullptr;
    decltype(&tlx8Close) close = nullptr;
    decltype(&tlx8Write) write = nullptr;
    decltype(&tlx8Read) read = nullptr;
};

// Loads the library and resolves its exports. With `simulated`, the
// simulated HID layer is loaded first, and the library then uses it in place
// of the one beside it (both have the same soname). False, with a one-line
// `error`, when anything cannot be loaded.
bool LoadTlx8(bool simulated, Tlx8Library& library, std::string& error);

}  // namespace tlx8_tool

#endif

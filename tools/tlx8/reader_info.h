// What the tool shows of one reader.
#ifndef TLX8_TOOL_READER_INFO_H
#define TLX8_TOOL_READER_INFO_H

#include <cstdint>
#include <string>

#include "library.h"

namespace tlx8_tool {

struct ReaderInfo {
    int32_t index = 0;
    std::string serialNumber;
    std::string product;
    std::string port;
    int32_t deviceType = 0;
};

// Fills in the port and the device type of `reader` from its serial number;
// whether the library found the reader. It answers "?" and 0 for a reader it
// no longer finds; those are shown as they are.
bool AddPortAndType(const Tlx8Library& library, ReaderInfo& reader);

// "3 (USB HID)" for the type of every reader found, the number otherwise.
std::string DeviceTypeText(int32_t deviceType);

}  // namespace tlx8_tool

#endif

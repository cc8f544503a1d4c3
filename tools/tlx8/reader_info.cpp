/*
 * Completes a reader's record through two library lookups by serial number, and words its device
 * type.
 */
#include "reader_info.h"

#include "tlx8.h"

namespace tlx8_tool {

bool AddPortAndType(const Tlx8Library& library, ReaderInfo& reader) {
    char port[TLX8_PORT_TEXT_SIZE] = "";
    // The second lookup runs even when this one fails, so both fields are filled before the
    // results are judged together.
    const int32_t portFound = library.GetPort(reader.serialNumber.c_str(), port);
    reader.port = port;
    const int32_t typeFound = library.GetDeviceType(reader.serialNumber.c_str(), &reader.deviceType);
    return portFound == TLX8_OK && typeFound == TLX8_OK;
}

std::string DeviceTypeText(int32_t deviceType) {
    const std::string number = std::to_string(deviceType);
    return deviceType == TLX8_DEVICE_TYPE_USB_HID ? number + " (USB HID)" : number;
}

}  // namespace tlx8_tool

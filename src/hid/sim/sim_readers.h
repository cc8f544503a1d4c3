// The set of simulated readers: a default pair, or the set described by
// the KORVO_HID_SIM_READERS environment variable.
#ifndef KORVO_HID_SIM_READERS_H
#define KORVO_HID_SIM_READERS_H

#include <cstdint>
#include <string>
#include <vector>

#include "hid/common/backend.h"

namespace korvo_hid {

// Vendor id of every simulated reader.
constexpr uint16_t kSimVendorId = 0x23E7;
// Product id of a simulated reader whose description names none.
constexpr uint16_t kSimDefaultProductId = 0x0008;

// Parses a reader list: readers separated by ';', each "SERIAL[,PRODUCT[,PID]]"
// with PID in hexadecimal (hex digits, after an optional 0x, up to FFFF).
// An empty text describes no readers. Entries with an empty serial number
// or a bad PID are skipped.
std::vector<DeviceInfo> ParseSimReaders(const std::string& description);

// The readers of this process: KORVO_HID_SIM_READERS when it is set, the two
// default readers otherwise. Read once.
const std::vector<DeviceInfo>& SimReaders();

}  // namespace korvo_hid

#endif

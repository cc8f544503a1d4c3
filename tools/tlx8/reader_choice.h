// The reader a command names, by serial number or by index, found and opened.
#ifndef TLX8_TOOL_READER_CHOICE_H
#define TLX8_TOOL_READER_CHOICE_H

#include <cstdint>
#include <optional>
#include <string>

#include "commands.h"

namespace tlx8_tool {

// Opens the reader with `serialNumber` when one is given (it may be empty),
// the one at `index` otherwise, and sets `found` to its index and `device`
// to the open device. False, after the failure has been reported, with the
// exit code in `exitCode`.
bool OpenChosenReader(const Context& context, const std::optional<std::string>& serialNumber, uint32_t index,
                      uint32_t& found, uint32_t& device, int& exitCode);

}  // namespace tlx8_tool

#endif

// The reader a command names: by serial number or by index.
#ifndef TLX8_TOOL_READER_CHOICE_H
#define TLX8_TOOL_READER_CHOICE_H

#include <cstdint>
#include <optional>
#include <string>

#include "library.h"

namespace tlx8_tool {

// The index of the reader with `serialNumber` when one is given (it may be
// empty), `index` otherwise; or the failing result code of the lookup.
int32_t FindReader(const Tlx8Library& library, const std::optional<std::string>& serialNumber, uint32_t index,
                   uint32_t& found);

}  // namespace tlx8_tool

#endif

#include "reader_choice.h"

#include "tlx8.h"

namespace tlx8_tool {

int32_t FindReader(const Tlx8Library& library, const std::optional<std::string>& serialNumber, uint32_t index,
                   uint32_t& found) {
    if (!serialNumber) {
        found = index;
        return TLX8_OK;
    }
    int32_t looked = 0;
    const int32_t result = library.GetIndex(serialNumber->c_str(), &looked);
    found = static_cast<uint32_t>(looked);
    return result;
}

}  // namespace tlx8_tool

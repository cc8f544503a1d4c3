#include "library.h"

namespace kernel_cases {

std::string SerialAt(int32_t index, uint16_t modelId, int32_t* code) {
    TextBuffer serial;
    const int32_t result = Tlx8().GetSerialNumber(index, modelId, serial.text);
    if (code != nullptr) *code = result;
    return result == TLX8_OK ? serial.str() : std::string();
}

}  // namespace kernel_cases

// tlx8 info SERIAL: the reader with that serial number.
#include <iostream>

#include "commands.h"
#include "common/bytes_text.h"
#include "failure_report.h"
#include "json.h"
#include "reader_info.h"
#include "tlx8.h"

namespace tlx8_tool {

// Nothing goes to standard output until both lookups have succeeded, so a failing one leaves it
// empty, in JSON mode too.
int RunInfo(const Context& context, const std::string& serialNumber) {
    // Only the error text gets the '?' replacements; the lookups below use the serial number as
    // given.
    const std::string what = "serial number '" + PrintableText(serialNumber, '?') + "'";
    ReaderInfo reader;
    reader.serialNumber = serialNumber;
    int32_t result = context.library.GetIndex(serialNumber.c_str(), &reader.index);
    if (result != TLX8_OK) return ReportFailure(context, result, what);
    char product[TLX8_TEXT_LIMIT] = "";
    result = context.library.GetDescriptionBySerialNumber(serialNumber.c_str(), product);
    if (result != TLX8_OK) return ReportFailure(context, result, what);
    reader.product = product;
    // The returned bool is not looked at: unlike the two lookups above, a failure here does not
    // end the command.
    AddPortAndType(context.library, reader);

    if (context.json) {
        // The raw texts go in, since ReaderJson does its own escaping; only the plain text below
        // needs PrintableText.
        std::cout << ReaderJson(reader) << "\n";
    } else {
        std::cout << "Serial number: " << PrintableText(reader.serialNumber, '?') << "\n"
                  << "Index:         " << reader.index << "\n"
                  << "Product:       " << PrintableText(reader.product, '?') << "\n"
                  << "Port:          " << PrintableText(reader.port, '?') << "\n"
                  << "Device type:   " << DeviceTypeText(reader.deviceType) << "\n";
    }
    return 0;
}

}  // namespace tlx8_tool

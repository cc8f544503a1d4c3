/*
 * Resolves a serial number to an index when one is given, then opens the reader at that index.
 * Both kinds of failure are reported here, so the caller only has to pass on the exit code. On
 * success the caller holds the open device and has to close it.
 */
#include "reader_choice.h"

#include "common/bytes_text.h"
#include "failure_report.h"
#include "tlx8.h"

namespace tlx8_tool {

bool OpenChosenReader(const Context& context, const std::optional<std::string>& serialNumber, uint32_t index,
                      uint32_t& found, uint32_t& device, int& exitCode) {
    // A failed lookup leaves the requested index here, a failed open the looked-up one.
    found = index;
    if (serialNumber) {
        int32_t looked = 0;
        const int32_t result = context.library.GetIndex(serialNumber->c_str(), &looked);
        if (result != TLX8_OK) {
            exitCode = ReportFailure(context, result, "serial number '" + PrintableText(*serialNumber, '?') + "'");
            return false;
        }
        found = static_cast<uint32_t>(looked);
    }
    const int32_t opened = context.library.Open(&device, found);
    if (opened != TLX8_OK) {
        exitCode = ReportFailure(context, opened, "opening reader " + std::to_string(found));
        return false;
    }
    return true;
}

}  // namespace tlx8_tool

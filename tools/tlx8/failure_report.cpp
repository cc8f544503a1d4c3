/*
 * Writes the tool's error lines to standard error and returns the matching exit code, so that a
 * command can report and return in one statement.
 */
#include "failure_report.h"

#include <iostream>

#include "common/error_line.h"
#include "exit_codes.h"
#include "system.h"
#include "tlx8.h"

namespace tlx8_tool {

int ReportFailure(const Context& context, int32_t resultCode, const std::string& what) {
    const ResultText text = TextFor(resultCode);
    WriteErrorLine(std::cerr, "tlx8", what + ": " + text.message + " (" + text.name + ")");
    if (resultCode == TLX8_ERR_ACCESS_DENIED) {
        // At most one hint follows the error line. The one below suggests --sim, so it is left out
        // when the simulated layer is already in use.
        std::cerr << "tlx8: hint: " << AccessDeniedHint() << "\n";
    } else if (resultCode == TLX8_ERR_NO_DEVICE && !context.simulated) {
        std::cerr << "tlx8: hint: is the reader plugged in? Without one, try the simulated readers: "
                     "tlx8 --sim list\n";
    }
    return ExitCodeFor(resultCode);
}

int ReportUsage(const std::string& message) {
    WriteErrorLine(std::cerr, "tlx8", message);
    return kExitUsage;
}

}  // namespace tlx8_tool

// The tool's error lines.
#ifndef TLX8_TOOL_FAILURE_REPORT_H
#define TLX8_TOOL_FAILURE_REPORT_H

#include <cstdint>
#include <string>

#include "commands.h"

namespace tlx8_tool {

// Prints "tlx8: <what>: <message> (<result name>)" and, where one helps, a
// hint; returns the exit code of `resultCode`.
int ReportFailure(const Context& context, int32_t resultCode, const std::string& what);

// Prints "tlx8: <message>" and returns the exit code of a usage error.
int ReportUsage(const std::string& message);

}  // namespace tlx8_tool

#endif

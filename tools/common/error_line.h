// The one-line errors of the command-line tools.
#ifndef TLX8_TOOLS_ERROR_LINE_H
#define TLX8_TOOLS_ERROR_LINE_H

#include <ostream>
#include <string>

namespace tlx8_tool {

// `text` with every byte that is not printable ASCII written as \xHH (ESC as
// \x1b, a line end as \x0a): words of a command line or of a file name, which
// may hold anything, reach a terminal only as text, and the error stays one line.
std::string EscapedText(const std::string& text);

// Writes "TOOL: MESSAGE" and a line end to `err`, the message escaped.
void WriteErrorLine(std::ostream& err, const char* tool, const std::string& message);

}  // namespace tlx8_tool

#endif

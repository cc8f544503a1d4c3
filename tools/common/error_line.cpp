/*
 * Writes a tool's error as one line of printable ASCII, escaping the message but not the tool's
 * name.
 */
#include "error_line.h"

namespace tlx8_tool {

std::string EscapedText(const std::string& text) {
    static const char kDigits[] = "0123456789abcdef";
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        // Unsigned, or a byte such as 0xC3 could be negative and index outside kDigits; here it
        // gives "\xc3".
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte <= 0x7E) {
            escaped += c;
            continue;
        }
        escaped += "\\x";
        escaped += kDigits[byte >> 4];
        escaped += kDigits[byte & 0x0F];
    }
    return escaped;
}

void WriteErrorLine(std::ostream& err, const char* tool, const std::string& message) {
    err << tool << ": " << EscapedText(message) << std::endl;
}

}  // namespace tlx8_tool

// tlx8 version: the library's version text.
#include <iostream>

#include "commands.h"
#include "failure_report.h"
#include "json.h"
#include "tlx8.h"

namespace tlx8_tool {

int RunVersion(const Context& context) {
    char text[TLX8_TEXT_LIMIT] = "";
    // 0 is success here; the library's only failure is cut or unreadable text.
    if (context.library.LibVer(text, sizeof text) != 0) {
        return ReportFailure(context, TLX8_ERR_FAILED, "reading the library's version");
    }
    if (context.json) {
        std::cout << VersionJson(text) << "\n";
    } else {
        std::cout << text << "\n";
    }
    return 0;
}

}  // namespace tlx8_tool

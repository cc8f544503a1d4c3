/*
 * Turns the library's result codes into the tool's exit codes, error texts and help table. Whether
 * a code is known rests on tlx8_result_name returning a name for it, so the exit code, the error
 * text and the table agree.
 */
#include "exit_codes.h"

#include <sstream>

#include "tlx8.h"
#include "tlx8_result_text.h"

namespace tlx8_tool {
namespace {

// Exit codes sit 10 above the result codes, clear of the tool's own.
constexpr int kResultExitBase = 10;
// Result codes run from 0 to this; the header names the ones that exist.
constexpr int32_t kLastResultCode = TLX8_ERR_READ_FAILED;

bool IsKnownFailure(int32_t resultCode) { return resultCode != TLX8_OK && tlx8_result_name(resultCode) != nullptr; }

}  // namespace

int ExitCodeFor(int32_t resultCode) {
    if (resultCode == TLX8_OK) return kExitOk;
    // Result code 4, if known, exits with 14. A known code of 20 would give 30 and collide with
    // kExitUnknownResult.
    return IsKnownFailure(resultCode) ? kResultExitBase + resultCode : kExitUnknownResult;
}

ResultText TextFor(int32_t resultCode) {
    // Fixed texts stand in here, so that no null name reaches the line ReportFailure builds.
    if (tlx8_result_name(resultCode) == nullptr) return {"unknown result code", "the library failed"};
    return {tlx8_result_name(resultCode), tlx8_result_text(resultCode)};
}

std::string ExitCodeTable() {
    std::ostringstream table;
    table << "Exit codes:\n"
          << "   " << kExitOk << "  success\n"
          << "   " << kExitNotLoaded << "  the library or the HID layer could not be loaded\n"
          << "   " << kExitUsage << "  bad command line: unknown words, missing or bad arguments\n"
          << "   " << kExitOutputFailed << "  the output could not be written\n";
    // Starts past TLX8_OK, which has its own row above. Numbers without a name get no row.
    for (int32_t code = TLX8_OK + 1; code <= kLastResultCode; ++code) {
        if (!IsKnownFailure(code)) continue;
        table << "  " << ExitCodeFor(code) << "  " << tlx8_result_name(code) << ": " << tlx8_result_text(code) << "\n";
    }
    table << "  " << kExitUnknownResult << "  any other result code of the library\n";
    return table.str();
}

}  // namespace tlx8_tool

#include "exit_codes.h"

#include <sstream>

#include "tlx8.h"

namespace tlx8_tool {
namespace {

struct ResultEntry {
    int32_t code;
    ResultText text;
};

// Exit codes sit 10 above the result codes, clear of the tool's own.
constexpr int kResultExitBase = 10;

constexpr ResultEntry kResults[] = {
    {TLX8_ERR_FAILED, {"TLX8_ERR_FAILED", "the operation failed, or the reply held no frame"}},
    {TLX8_ERR_NO_DEVICE, {"TLX8_ERR_NO_DEVICE", "no reader found (none attached, or it was unplugged)"}},
    {TLX8_ERR_ACCESS_DENIED, {"TLX8_ERR_ACCESS_DENIED", "access to the reader was denied"}},
    {TLX8_ERR_INVALID_ARGUMENT, {"TLX8_ERR_INVALID_ARGUMENT", "the library refused an argument"}},
    {TLX8_ERR_BUFFER_TOO_SMALL, {"TLX8_ERR_BUFFER_TOO_SMALL", "a text from the reader was too long"}},
    {TLX8_ERR_TOO_MANY_OPEN, {"TLX8_ERR_TOO_MANY_OPEN", "too many readers are open"}},
    {TLX8_ERR_TIMEOUT, {"TLX8_ERR_TIMEOUT", "the reader did not answer in time"}},
    {TLX8_ERR_WRITE_FAILED, {"TLX8_ERR_WRITE_FAILED", "the report could not be written to the reader"}},
    {TLX8_ERR_READ_FAILED, {"TLX8_ERR_READ_FAILED", "the reply could not be read from the reader"}},
};

const ResultEntry* Find(int32_t resultCode) {
    for (const ResultEntry& entry : kResults) {
        if (entry.code == resultCode) return &entry;
    }
    return nullptr;
}

}  // namespace

int ExitCodeFor(int32_t resultCode) {
    if (resultCode == TLX8_OK) return kExitOk;
    return Find(resultCode) != nullptr ? kResultExitBase + resultCode : kExitUnknownResult;
}

ResultText TextFor(int32_t resultCode) {
    if (resultCode == TLX8_OK) return {"TLX8_OK", "success"};
    const ResultEntry* entry = Find(resultCode);
    return entry != nullptr ? entry->text : ResultText{"unknown result code", "the library failed"};
}

std::string ExitCodeTable() {
    std::ostringstream table;
    table << "Exit codes:\n"
          << "   " << kExitOk << "  success\n"
          << "   " << kExitNotLoaded << "  the library or the HID layer could not be loaded\n"
          << "   " << kExitUsage << "  bad command line: unknown words, missing or bad arguments\n"
          << "   " << kExitOutputFailed << "  the output could not be written\n";
    for (const ResultEntry& entry : kResults) {
        table << "  " << ExitCodeFor(entry.code) << "  " << entry.text.name << ": " << entry.text.message << "\n";
    }
    table << "  " << kExitUnknownResult << "  any other result code of the library\n";
    return table.str();
}

}  // namespace tlx8_tool

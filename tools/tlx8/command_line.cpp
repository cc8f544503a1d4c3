#include "command_line.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <climits>
#include <optional>

#include "common/bytes_text.h"
#include "exit_codes.h"
#include "failure_report.h"
#include "tlx8.h"

namespace tlx8_tool {
namespace {

// A product id: 0 to 65535 in decimal, or in hex after 0x; nothing else, so
// no white space, no sign and no empty text (strtoul would take all three).
bool ParseModelId(const std::string& text, uint16_t& modelId) {
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const char* first = text.data() + (hex ? 2 : 0);
    const char* last = text.data() + text.size();
    uint16_t value = 0;
    const std::from_chars_result parsed = std::from_chars(first, last, value, hex ? 16 : 10);
    if (parsed.ec != std::errc() || parsed.ptr != last) return false;
    modelId = value;
    return true;
}

// What the command line gave that the tool checks itself, as CLI11 cannot.
struct UncheckedWords {
    std::string model;
    bool modelGiven = false;
    std::string serialNumber;
    bool bySerial = false;
    bool byIndex = false;
    std::vector<std::string> hex;
    bool countGiven = false;
    uint32_t count = 0;
    bool timeoutGiven = false;
    uint32_t timeoutMs = 0;
};

// The reader that `command` names with --serial or --index; a one-line error, or an empty text.
std::string CheckReaderWords(const char* command, const UncheckedWords& words,
                             std::optional<std::string>& serialNumber) {
    if (words.bySerial == words.byIndex) {
        return std::string(command) + ": give the reader as either --serial or --index";
    }
    if (words.serialNumber.size() >= TLX8_TEXT_LIMIT) return "--serial: the serial number is too long";
    if (words.bySerial) serialNumber = words.serialNumber;
    return "";
}

// Completes `invocation` from `words`; a one-line error, or an empty text when all is well.
std::string CheckWords(const UncheckedWords& words, Invocation& invocation) {
    switch (invocation.command) {
        case Command::List:
            if (words.modelGiven && !ParseModelId(words.model, invocation.modelId)) {
                return "--model: '" + PrintableText(words.model, '?') +
                       "' is not a product id (0 to 65535, or 0x0 to 0xFFFF)";
            }
            return "";
        case Command::Info:
            if (invocation.serialNumber.size() >= TLX8_TEXT_LIMIT) return "the serial number is too long";
            return "";
        case Command::Send: {
            std::string error = CheckReaderWords("send", words, invocation.send.serialNumber);
            if (!error.empty()) return error;
            if (!ParseHexBytes(words.hex, invocation.send.bytes, error)) return "send: " + error;
            if (invocation.send.bytes.size() > TLX8_REPORT_SIZE) {
                return "send: " + std::to_string(invocation.send.bytes.size()) + " bytes given, at most " +
                       std::to_string(TLX8_REPORT_SIZE) + " fit in one report";
            }
            return "";
        }
        case Command::Version: return "";
        case Command::Listen:
            if (words.countGiven) invocation.listen.count = words.count;
            if (words.timeoutGiven) invocation.listen.timeoutMs = words.timeoutMs;
            return CheckReaderWords("listen", words, invocation.listen.serialNumber);
    }
    return "";
}

std::string LibraryHelp() {
    const std::string install = TLX8_INSTALL_LIBRARY_FOLDER "/";
    const std::string build = TLX8_BUILD_LIBRARY_FOLDER "/";
    return "\nThe library is looked up relative to this program, in " +
           (install == build ? install : install + " or " + build) +
           ",\nthe simulated HID layer in " TLX8_SIM_HID_FILE " there, the trace layer in\n" TLX8_TRACE_HID_FILE
           ". The environment variables TLX8_LIBRARY, TLX8_SIM_HID_LIBRARY and\n"
           "TLX8_TRACE_HID_LIBRARY name other files.\n";
}

}  // namespace

bool ParseCommandLine(int argc, char** argv, Invocation& invocation, int& exitCode) {
    CLI::App app{"Lists and exercises Korvo TLX-8 card readers through the KorvoTLX8 library.", "tlx8"};
    app.footer(ExitCodeTable() + LibraryHelp());
    app.fallthrough();
    app.add_flag("--sim", invocation.simulated, "Use the simulated readers in place of USB ones");
    app.add_flag("--json", invocation.json, "Print the result as JSON");
    app.add_flag("--trace", invocation.traced,
                 "Trace every call between the library and the HID layer on standard error");

    CLI::App* list = app.add_subcommand("list", "One row per reader: index, serial number, product, port, type");
    UncheckedWords words;
    CLI::Option* model = list->add_option("--model", words.model,
                     "Only readers with this USB product id (decimal, or hex after 0x); indexes count among those");

    CLI::App* info = app.add_subcommand("info", "The reader with that serial number: index, product, port, type");
    info->add_option("SERIAL", invocation.serialNumber, "The reader's serial number")->required();

    CLI::App* send = app.add_subcommand(
        "send", "Write one report to a reader, read one reply and print its frame in hex and as text");
    CLI::Option* bySerial = send->add_option("--serial", words.serialNumber, "The reader's serial number");
    CLI::Option* byIndex = send->add_option("--index", invocation.send.index, "The reader's index among all readers")
                               ->check(CLI::Range(0u, static_cast<uint32_t>(INT32_MAX)));
    send->add_option("--timeout", invocation.send.timeoutMs, "Milliseconds to wait for the write and for the reply")
        ->capture_default_str();
    send->add_option("HEX", words.hex, "The report's bytes in hex, at most 64: 02 41 42 or 024142")->required();

    CLI::App* listen = app.add_subcommand(
        "listen", "Print each frame a reader sends, as it arrives, until --count frames, --timeout or Ctrl-C");
    CLI::Option* listenBySerial = listen->add_option("--serial", words.serialNumber, "The reader's serial number");
    CLI::Option* listenByIndex =
        listen->add_option("--index", invocation.listen.index, "The reader's index among all readers")
            ->check(CLI::Range(0u, static_cast<uint32_t>(INT32_MAX)));
    CLI::Option* count = listen->add_option("--count", words.count, "Stop after this many frames")
                             ->check(CLI::Range(1u, static_cast<uint32_t>(INT32_MAX)));
    CLI::Option* timeout =
        listen->add_option("--timeout", words.timeoutMs, "Stop when no frame comes for this many milliseconds");

    CLI::App* version = app.add_subcommand("version", "The library's version text");
    // At most one; none is told apart below, after CLI11 has refused unknown words.
    app.require_subcommand(0, 1);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        if (error.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) {
            exitCode = app.exit(error);
        } else {
            exitCode = ReportUsage(std::string(error.what()) + " (see tlx8 --help)");
        }
        return false;
    }

    if (app.get_subcommands().empty()) {
        exitCode = ReportUsage("give a command: list, info, send, listen or version (see tlx8 --help)");
        return false;
    }
    if (list->parsed()) invocation.command = Command::List;
    if (info->parsed()) invocation.command = Command::Info;
    if (send->parsed()) invocation.command = Command::Send;
    if (version->parsed()) invocation.command = Command::Version;
    if (listen->parsed()) invocation.command = Command::Listen;
    words.modelGiven = model->count() > 0;
    words.bySerial = bySerial->count() > 0 || listenBySerial->count() > 0;
    words.byIndex = byIndex->count() > 0 || listenByIndex->count() > 0;
    words.countGiven = count->count() > 0;
    words.timeoutGiven = timeout->count() > 0;
    const std::string error = CheckWords(words, invocation);
    if (!error.empty()) {
        exitCode = ReportUsage(error);
        return false;
    }
    return true;
}

}  // namespace tlx8_tool

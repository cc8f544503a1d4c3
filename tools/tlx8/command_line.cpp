/*
 * Turns the arguments of the program into an Invocation, or into a printed message and an exit
 * code. CLI11 sorts the words into subcommands and options, but numbers, ids and bytes stay as
 * text in UncheckedWords. After the parse, ParseCommandLine notes which options were given, and
 * CheckWords validates the texts for the chosen command and stores the values. The check functions
 * return an error text, empty for success, so the first error found is the one reported.
 */
#include "command_line.h"

#include <CLI/CLI.hpp>

#include <climits>
#include <optional>

#include "common/bytes_text.h"
#include "exit_codes.h"
#include "failure_report.h"
#include "text_grammar/hex_bytes.h"
#include "text_grammar/numbers.h"
#include "tlx8.h"

namespace tlx8_tool {
namespace {

// What the command line gave that the tool checks itself, through the text
// grammar (docs/reader-description.md), so that every number reads as it
// does in a reader's description: CLI11 would take an empty text as 0, and
// 0x10 or 010 as numbers.
struct UncheckedWords {
    std::string model;
    // Kept apart from the text, because an option given with an empty value must be refused, not
    // taken as absent. The same holds for the other flags here.
    bool modelGiven = false;
    std::string serialNumber;
    bool bySerial = false;
    std::string index;
    bool byIndex = false;
    std::vector<std::string> hex;
    std::string count;
    bool countGiven = false;
    std::string timeout;
    bool timeoutGiven = false;
};

// The largest index that fits a signed 32-bit integer, 2147483647. It also bounds --count.
constexpr uint32_t kMaxIndex = INT32_MAX;

// One decimal number of an option; a one-line error, or an empty text.
std::string CheckDecimal(const char* option, const std::string& text, uint32_t min, uint32_t max, uint32_t& value) {
    if (text_grammar::ParseDecimal(text, min, max, value)) return "";
    // The refused text is quoted with its unprintable characters replaced by '?'.
    return std::string(option) + ": '" + PrintableText(text, '?') + "' is not " +
           text_grammar::DecimalExpected(min, max);
}

// The reader that `command` names with --serial or --index; a one-line error, or an empty text.
std::string CheckReaderWords(const char* command, const UncheckedWords& words, std::optional<std::string>& serialNumber,
                             uint32_t& index) {
    // Equal flags mean that neither option was given or both were; each case is refused.
    if (words.bySerial == words.byIndex) {
        return std::string(command) + ": give the reader as either --serial or --index";
    }
    if (words.byIndex) return CheckDecimal("--index", words.index, 0, kMaxIndex, index);
    // A serial number of exactly TLX8_TEXT_LIMIT characters is refused too.
    if (words.serialNumber.size() >= TLX8_TEXT_LIMIT) return "--serial: the serial number is too long";
    // Set only for --serial. With --index it stays empty, which tells later code to go by the
    // index.
    serialNumber = words.serialNumber;
    return "";
}

// The timeout of `command`, when given; a one-line error, or an empty text.
std::string CheckTimeout(const UncheckedWords& words, uint32_t& timeoutMs) {
    // Leaves the caller's value alone, so send keeps the default of SendRequest.
    if (!words.timeoutGiven) return "";
    return CheckDecimal("--timeout", words.timeout, 0, text_grammar::kMaxMilliseconds, timeoutMs);
}

// Completes `invocation` from `words`; a one-line error, or an empty text when all is well.
std::string CheckWords(const UncheckedWords& words, Invocation& invocation) {
    switch (invocation.command) {
        case Command::List:
            // Without --model the invocation keeps the model id it came with.
            if (words.modelGiven && !text_grammar::ParseId16(words.model, invocation.modelId)) {
                return "--model: '" + PrintableText(words.model, '?') + "' is not " + text_grammar::Id16Expected();
            }
            return "";
        case Command::Info:
            if (invocation.serialNumber.size() >= TLX8_TEXT_LIMIT) return "the serial number is too long";
            return "";
        case Command::Send: {
            SendRequest& send = invocation.send;
            // The reader is checked first, then the timeout, then the bytes; a later check runs
            // only when the earlier ones passed.
            std::string error = CheckReaderWords("send", words, send.serialNumber, send.index);
            if (error.empty()) error = CheckTimeout(words, send.timeoutMs);
            if (!error.empty()) return error;
            // The words are one byte text: a space between two words is one between pairs.
            std::string hex;
            // The words 02 and "41 42" become "02 41 42". Joined without the space, two single
            // digits would merge into one pair.
            for (const std::string& word : words.hex) hex += (hex.empty() ? "" : " ") + word;
            if (!text_grammar::ParseHexBytes(hex, TLX8_REPORT_SIZE, send.bytes, error)) return "send: " + error;
            return "";
        }
        case Command::Version: return "";
        case Command::Listen: {
            ListenRequest& listen = invocation.listen;
            std::string error = CheckReaderWords("listen", words, listen.serialNumber, listen.index);
            // Count and timeout are stored only when given, so an absent option remains distinct
            // from every number, 0 included. When a check fails the stored value means nothing, as
            // the returned error ends the run.
            if (error.empty() && words.countGiven) {
                uint32_t count = 0;
                error = CheckDecimal("--count", words.count, 1, kMaxIndex, count);
                listen.count = count;
            }
            if (error.empty() && words.timeoutGiven) {
                uint32_t timeoutMs = 0;
                error = CheckTimeout(words, timeoutMs);
                listen.timeoutMs = timeoutMs;
            }
            return error;
        }
    }
    // Reached only if `command` holds none of the values above; each case returns by itself.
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

// Returns true with `invocation` complete and `exitCode` untouched. On false the message or help
// has already been printed, `exitCode` is set, and `invocation` may be partly filled, so the
// caller should just exit.
bool ParseCommandLine(int argc, char** argv, Invocation& invocation, int& exitCode) {
    CLI::App app{"Lists and exercises Korvo TLX-8 card readers through the KorvoTLX8 library.", "tlx8"};
    app.footer(ExitCodeTable() + LibraryHelp() +
               "\nID is a USB id in hex (0008, 0x8), N and MS decimal numbers, HEX pairs of hex digits;\n"
               "the grammar is in tlx8(1), NUMBERS AND BYTES, and docs/reader-description.md.\n");
    // Lets the common flags follow the command, as in "tlx8 list --json". Subcommands take this
    // setting over when they are created, so it must come before the first add_subcommand.
    app.fallthrough();
    app.add_flag("--sim", invocation.simulated, "Use the simulated readers in place of USB ones");
    app.add_flag("--json", invocation.json, "Print the result as JSON");
    app.add_flag("--trace", invocation.traced,
                 "Trace every call between the library and the HID layer on standard error");

    CLI::App* list = app.add_subcommand("list", "One row per reader: index, serial number, product, port, type");
    // Shared by the subcommands: send and listen bind --serial, --index and --timeout to the same
    // texts. That works because at most one subcommand is accepted per run. It must outlive
    // app.parse, which writes through these references.
    UncheckedWords words;
    CLI::Option* model = list->add_option("--model", words.model,
                                          "Only readers with this USB product id, in hex as lsusb writes it "
                                          "(0008, 0x8); 0 for every product; indexes count among those")
                             ->type_name("ID");

    CLI::App* info = app.add_subcommand("info", "The reader with that serial number: index, product, port, type");
    // Goes straight into the invocation, but its length is still checked in CheckWords.
    info->add_option("SERIAL", invocation.serialNumber, "The reader's serial number")->required();

    const std::string maxIndex = std::to_string(kMaxIndex);
    const std::string maxMs = std::to_string(text_grammar::kMaxMilliseconds);
    CLI::App* send = app.add_subcommand(
        "send", "Write one report to a reader, read one reply and print its frame in hex and as text");
    CLI::Option* bySerial =
        send->add_option("--serial", words.serialNumber, "The reader's serial number")->type_name("SERIAL");
    CLI::Option* byIndex =
        send->add_option("--index", words.index, "The reader's index among all readers, 0 to " + maxIndex)
            ->type_name("N");
    // default_str only affects the help text. The default itself comes from SendRequest, and
    // words.timeout stays empty when the option is absent.
    CLI::Option* sendTimeout = send->add_option("--timeout", words.timeout,
                                                "Milliseconds to wait for the write and for the reply, 0 to " + maxMs)
                                   ->type_name("MS")
                                   ->default_str(std::to_string(SendRequest{}.timeoutMs));
    // A positional that takes several words, so the bytes may be typed with or without quotes.
    send->add_option("HEX", words.hex,
                     "The report's bytes, 1 to 64, as pairs of hex digits: 02 41 42, 024142 or \"02 41 42\"")
        ->required();

    CLI::App* listen = app.add_subcommand(
        "listen", "Print each frame a reader sends, as it arrives, until --count frames, --timeout or Ctrl-C");
    CLI::Option* listenBySerial =
        listen->add_option("--serial", words.serialNumber, "The reader's serial number")->type_name("SERIAL");
    CLI::Option* listenByIndex =
        listen->add_option("--index", words.index, "The reader's index among all readers, 0 to " + maxIndex)
            ->type_name("N");
    CLI::Option* count =
        listen->add_option("--count", words.count, "Stop after this many frames, 1 to " + maxIndex)->type_name("N");
    CLI::Option* listenTimeout = listen
                                     ->add_option("--timeout", words.timeout,
                                                  "Stop when no frame comes for this many milliseconds, 0 to " + maxMs)
                                     ->type_name("MS");

    CLI::App* version = app.add_subcommand("version", "The library's version text");
    // At most one; none is told apart below, after CLI11 has refused unknown words.
    app.require_subcommand(0, 1);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // CLI11 throws for --help as well, with the code for success. app.exit then prints the
        // help and returns the exit code; real errors go through ReportUsage, like those the tool
        // finds itself.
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
    // The counts are meaningful only after the parse. Options of send and listen are separate
    // objects for the same text, so both have to be asked.
    words.modelGiven = model->count() > 0;
    words.bySerial = bySerial->count() > 0 || listenBySerial->count() > 0;
    words.byIndex = byIndex->count() > 0 || listenByIndex->count() > 0;
    words.countGiven = count->count() > 0;
    words.timeoutGiven = sendTimeout->count() > 0 || listenTimeout->count() > 0;
    // Needs the command and all the flags set above, since CheckWords chooses its checks by them.
    const std::string error = CheckWords(words, invocation);
    if (!error.empty()) {
        exitCode = ReportUsage(error);
        return false;
    }
    return true;
}

}  // namespace tlx8_tool

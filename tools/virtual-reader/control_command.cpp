/*
 * Parses one line of text into a verb and its argument with the help of a small table. The trimmed
 * line is split at its first space or tab, the word is looked up, and the table says whether an
 * argument must follow or must not. `command` is written only when the line parses; otherwise
 * `error` gets the reason.
 */
#include "control_command.h"

#include "common/bytes_text.h"

namespace tlx8_virtual {
namespace {

std::string Trimmed(const std::string& text) {
    const char* const blanks = " \t\r\n";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return "";
    // For " list" and a trailing carriage return, the first non-blank is at 1 and the last at 4,
    // so 4 characters are kept.
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

struct VerbName {
    const char* name;
    Verb verb;
    bool takesArgument;
};

constexpr VerbName kVerbs[] = {
    {"add", Verb::Add, true},    {"unplug", Verb::Unplug, true}, {"plug", Verb::Plug, true},
    {"list", Verb::List, false}, {"quit", Verb::Quit, false},
};

}  // namespace

bool ParseControlCommand(const std::string& line, ControlCommand& command, std::string& error) {
    const std::string text = Trimmed(line);
    // A # counts only as the first non-blank character; further on it belongs to the word or
    // argument.
    if (text.empty() || text[0] == '#') {
        command = ControlCommand{};
        return true;
    }
    const size_t blank = text.find_first_of(" \t");
    const std::string word = text.substr(0, blank);
    // Everything after the first blank is one argument and keeps its inner spaces, as the hex
    // pairs of reply= may need.
    const std::string argument = blank == std::string::npos ? "" : Trimmed(text.substr(blank));
    for (const VerbName& verb : kVerbs) {
        if (word != verb.name) continue;
        if (verb.takesArgument && argument.empty()) {
            error = word + ": give " +
                    (verb.verb == Verb::Add ? "the reader, as on the command line" : "its serial number");
            return false;
        }
        if (!verb.takesArgument && !argument.empty()) {
            error = word + " takes nothing after it";
            return false;
        }
        command = ControlCommand{verb.verb, argument};
        return true;
    }
    error = "unknown command '" + tlx8_tool::PrintableText(word, '?') + "' (" + ControlCommandsHelp() + ")";
    return false;
}

const char* ControlCommandsHelp() { return "commands: add READER, unplug SERIAL, plug SERIAL, list, quit"; }

}  // namespace tlx8_virtual

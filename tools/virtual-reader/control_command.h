// The commands that tlx8-virtual reads on standard input, one a line.
#ifndef TLX8_VIRTUAL_CONTROL_COMMAND_H
#define TLX8_VIRTUAL_CONTROL_COMMAND_H

#include <string>

namespace tlx8_virtual {

enum class Verb {
    None,    // an empty line or a comment (#...)
    Add,     // add READER: plug in a new reader
    Unplug,  // unplug SERIAL
    Plug,    // plug SERIAL: plug an unplugged reader in again
    List,    // list: one line per reader
    Quit,    // quit: unplug every reader and end
};

struct ControlCommand {
    Verb verb = Verb::None;
    std::string argument;  // the reader's description for add, its serial number for unplug and plug
};

// Parses one line. False, with a one-line `error`, for anything else.
bool ParseControlCommand(const std::string& line, ControlCommand& command, std::string& error);

// One line on the commands, for --help.
const char* ControlCommandsHelp();

}  // namespace tlx8_virtual

#endif

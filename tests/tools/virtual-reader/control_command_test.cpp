/*
 * Checks which verb and argument ParseControlCommand reads from one typed line, and how it words a
 * refusal. Both tests walk a table of lines, with a fresh command and error text for each.
 * Accepted lines are compared field by field, refused ones by a fragment of the error.
 */
#include "control_command.h"

#include <gtest/gtest.h>

namespace tlx8_virtual {
namespace {

TEST(ControlCommand, EachVerbAndItsArgument) {
    struct Case {
        const char* line;
        Verb verb;
        const char* argument;
    };
    // Spaces and line ends around a command are dropped, but those inside the argument stay. Blank
    // lines and # lines succeed with Verb::None, so they are no errors.
    for (const Case& c : {Case{"unplug VR-1", Verb::Unplug, "VR-1"}, Case{"plug VR-1\r", Verb::Plug, "VR-1"},
                          Case{"  add VR-3,reply=02 03 00  ", Verb::Add, "VR-3,reply=02 03 00"},
                          Case{"list", Verb::List, ""}, Case{"quit\n", Verb::Quit, ""}, Case{"", Verb::None, ""},
                          Case{"   ", Verb::None, ""}, Case{"# unplug VR-1", Verb::None, ""}}) {
        ControlCommand command;
        std::string error;
        ASSERT_TRUE(ParseControlCommand(c.line, command, error)) << c.line << ": " << error;
        EXPECT_EQ(command.verb, c.verb) << c.line;
        EXPECT_EQ(command.argument, c.argument) << c.line;
    }
}

TEST(ControlCommand, RefusedWithOneLine) {
    struct Case {
        const char* line;
        const char* saying;
    };
    // "add " counts as add without an argument, and verbs are case-sensitive.
    for (const Case& c : {Case{"unplug", "give its serial number"}, Case{"add ", "give the reader"},
                          Case{"quit now", "takes nothing after it"}, Case{"list all", "takes nothing after it"},
                          Case{"eject VR-1", "unknown command 'eject' (commands: add READER"},
                          Case{"UNPLUG VR-1", "unknown command"}}) {
        ControlCommand command;
        std::string error;
        EXPECT_FALSE(ParseControlCommand(c.line, command, error)) << c.line;
        EXPECT_NE(error.find(c.saying), std::string::npos) << c.line << ": " << error;
    }
}

}  // namespace
}  // namespace tlx8_virtual

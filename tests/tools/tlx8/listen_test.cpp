// tlx8 listen, end to end: frames that a simulated reader sends unasked, as
// when a card is presented, and each way listening ends. (Its JSON lines are
// tested with the tool's other JSON, in tool_test.cpp.)
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "tool_checks.h"
#include "tool_process.h"

namespace {

using tool_test::Environment;
using tool_test::ExpectFailureLine;
using tool_test::ExpectUsageRefusal;
using tool_test::Lines;
using tool_test::RunTool;
using tool_test::Shown;
using tool_test::ToolRun;
using tool_test::UsageCase;

// A reader with no card, then one that is shown a card every 20 ms.
const Environment kReaders = {{"KORVO_HID_SIM_READERS", "PLAIN-1;CARD-1,Door,,card=0243415244030A,every=20"}};
// The seven bytes of card=0243415244030A in kReaders. In the text column 02, 03 and 0A have no
// printable form and show as dots, which leaves CARD between them.
const std::string kCardLine = "7 bytes: 02 43 41 52 44 03 0A  |.CARD..|";

// Works on a copy of kReaders, so the reader indexes stay the same: 0 is the quiet reader, 1 the
// one with a card. In the scripts below ok_reads is the number of frames that still arrive before
// the read failure sets in, so read=6,ok_reads=2 prints two frames and then times out.
Environment FailingListen(const std::string& script) {
    Environment environment = kReaders;
    environment["KORVO_HID_FAIL"] = script;
    environment["TLX8_SIM_HID_LIBRARY"] = TLX8_FAILING_HID_PATH;
    return environment;
}

// Standard error is still captured when standard output refuses writes, so the failure line can be
// read even though no frame can.
TEST(ToolListen, OutputThatCannotBeWrittenEndsItWithExitCodeThree) {
    // Without the failed write ending it, listening would go on to the fifth frame.
    const ToolRun run =
        RunTool({"--sim", "listen", "--serial", "CARD-1", "--count", "5"}, kReaders, tool_test::Output::Full);
    // This check lets a hint follow the failure line, so the single line is asked for separately
    // below.
    ExpectFailureLine(run, 3, "tlx8: cannot write the output");
    EXPECT_EQ(Lines(run.err).size(), 1u) << Shown(run);
}

// As in `tlx8 listen | head -n 2` once head has ended: no SIGPIPE, but the
// tool's output-failure line and exit code 3. Without --count only the
// failed write ends it.
TEST(ToolListen, APipeWhoseReaderHasGoneEndsItWithExitCodeThree) {
    // A tool killed by SIGPIPE would not exit normally and would show as exit code -1 here, not 3.
    const ToolRun run = RunTool({"--sim", "listen", "--serial", "CARD-1"}, kReaders, tool_test::Output::BrokenPipe);
    ExpectFailureLine(run, 3, "tlx8: cannot write the output");
    EXPECT_EQ(Lines(run.err).size(), 1u) << Shown(run);
}

// The trace shows every read: the first frame that cannot be written is the
// last one read, and the reader is closed straight after.
TEST(ToolListen, StopsAtTheFirstWriteThatFails) {
    // Both kinds of refusing output must stop at the same point, although the system reports them
    // to the tool as different errors on POSIX.
    for (const tool_test::Output output : {tool_test::Output::Full, tool_test::Output::BrokenPipe}) {
        const ToolRun run =
            RunTool({"--sim", "--trace", "listen", "--serial", "CARD-1", "--count", "5"}, kReaders, output);
        // ExpectFailureLine does not fit here: the trace shares standard error with the failure
        // line, so there are more than two lines and the first need not be the tool's own.
        EXPECT_EQ(run.exitCode, 3) << Shown(run);
        size_t framesRead = 0;
        std::string lastTraced;
        // One pass gathers both facts. Lines without the trace's prefix, such as the failure line,
        // are passed over, so lastTraced ends as the last call into the HID layer.
        for (const std::string& line : Lines(run.err)) {
            if (line.rfind("hid-trace ", 0) != 0) continue;
            lastTraced = line;
            // A read that gave no frame ends in another result, so only the successful ones count.
            if (line.find(" HidUsbRead(") != std::string::npos && line.find(") -> KORVO_HID_OK") != std::string::npos) {
                ++framesRead;
            }
        }
        // Exactly one: none would mean that no frame was there to write, and two that listening
        // went on after the failed write.
        EXPECT_EQ(framesRead, 1u) << Shown(run);
        EXPECT_NE(lastTraced.find(" HidUsbCloseDevice("), std::string::npos) << Shown(run);
    }
}

// No timeout is given, so the third frame is what ends the run. Frames are numbered from 1, and an
// ending by --count counts as success, with nothing on standard error.
TEST(ToolListen, PrintsEachFrameOfThePresentedCard) {
    const ToolRun run = RunTool({"--sim", "listen", "--serial", "CARD-1", "--count", "3"}, kReaders);
    ASSERT_EQ(run.exitCode, 0) << Shown(run);
    const std::vector<std::string> expected = {"Frame 1, " + kCardLine, "Frame 2, " + kCardLine,
                                               "Frame 3, " + kCardLine};
    EXPECT_EQ(Lines(run.out), expected);
    EXPECT_EQ(run.err, "");
}

// One way for listening to end in failure. The arguments come after "--sim listen", and saying
// need only be part of the failure line.
struct EndingCase {
    const char* name;
    std::vector<std::string> arguments;
    Environment environment;
    int exitCode;
    const char* saying;
    size_t frames;  // printed before the end
};

// GoogleTest finds this by the argument's type and shows the case's name in messages, where it
// would otherwise dump the bytes of the struct.
void PrintTo(const EndingCase& c, std::ostream* out) { *out << c.name; }

class ToolListenEnding : public ::testing::TestWithParam<EndingCase> {};

TEST_P(ToolListenEnding, IsOneLineAndItsExitCode) {
    std::vector<std::string> arguments = {"--sim", "listen"};
    arguments.insert(arguments.end(), GetParam().arguments.begin(), GetParam().arguments.end());
    const ToolRun run = RunTool(arguments, GetParam().environment);
    ExpectFailureLine(run, GetParam().exitCode, GetParam().saying);
    // Frames that arrived before the failure must have stayed on standard output: the case that is
    // unplugged after two good reads still shows two lines.
    EXPECT_EQ(Lines(run.out).size(), GetParam().frames) << Shown(run);
}

// Reader 0 never has a frame, so its timeout always runs out; reader 1 has one every 20 ms, so
// with --timeout 50 it times out only because the script stops the reads. Index 2 is one past the
// last reader. An unplugged reader and one that was never there share exit code 12, and the words
// tell them apart.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToolListenEnding,
    ::testing::Values(
        EndingCase{"NothingWithinTheTimeout",
                   {"--index", "0", "--timeout", "50"},
                   kReaders,
                   20,
                   "listening to reader 0: no frame within 50 ms",
                   0},
        EndingCase{
            "TimeoutZeroTakesOnlyWhatWaits", {"--index", "1", "--timeout", "0"}, kReaders, 20, "TLX8_ERR_TIMEOUT", 0},
        EndingCase{"TimeoutAfterTheLastFrame",
                   {"--index", "1", "--timeout", "50"},
                   FailingListen("read=6,ok_reads=2"),
                   20,
                   "no frame within 50 ms",
                   2},
        EndingCase{"UnpluggedWhileListening",
                   {"--index", "1"},
                   FailingListen("read=5,ok_reads=2"),
                   12,
                   "tlx8: reader 1 was unplugged while listening (TLX8_ERR_NO_DEVICE)",
                   2},
        EndingCase{"ReadFailed", {"--index", "1"}, FailingListen("read=9,ok_reads=1"), 22, "TLX8_ERR_READ_FAILED", 1},
        EndingCase{"NoSuchSerialNumber", {"--serial", "NOPE"}, kReaders, 12, "serial number 'NOPE'", 0},
        EndingCase{"NoSuchIndex", {"--index", "2"}, kReaders, 12, "opening reader 2", 0},
        EndingCase{"AccessDenied", {"--index", "1"}, FailingListen("open=4"), 14, "TLX8_ERR_ACCESS_DENIED", 0}),
    [](const ::testing::TestParamInfo<EndingCase>& info) { return info.param.name; });

#ifndef _WIN32
// Ctrl-C and termination are signals, sent to the tool from here.
class ToolListenStop : public ::testing::TestWithParam<int> {};

TEST_P(ToolListenStop, ClosesTheReaderAndExitsWithZero) {
    // Waiting for the first frame makes sure that the signal reaches a tool that is already
    // listening with its reader open. If the frame never came, the tool would be killed and the
    // exit code would be -1.
    const ToolRun run = tool_test::RunToolUntilSignalled({"--sim", "--trace", "listen", "--index", "1"}, kReaders,
                                                         "Frame 1, ", GetParam());
    ASSERT_EQ(run.exitCode, 0) << Shown(run);
    EXPECT_EQ(Lines(run.out)[0], "Frame 1, " + kCardLine);
    // The trace's last call is the close, and nothing of the tool's own follows.
    const std::vector<std::string> err = Lines(run.err);
    ASSERT_FALSE(err.empty()) << Shown(run);
    EXPECT_NE(err.back().find(" HidUsbCloseDevice(device="), std::string::npos) << Shown(run);
    EXPECT_NE(err.back().find(") -> KORVO_HID_OK ("), std::string::npos) << Shown(run);
}

// Without a name function the cases would be called 0 and 1.
INSTANTIATE_TEST_SUITE_P(Signals, ToolListenStop, ::testing::Values(SIGINT, SIGTERM),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == SIGINT ? "CtrlC" : "Terminate");
                         });
#endif

class ToolListenUsage : public ::testing::TestWithParam<UsageCase> {};

// Run with kReaders, so readers 0 and 1 and CARD-1 exist and a refusal comes from the command line
// alone.
TEST_P(ToolListenUsage, IsRefusedWithExitCodeTwo) {
    std::vector<std::string> arguments = {"--sim", "listen"};
    arguments.insert(arguments.end(), GetParam().arguments.begin(), GetParam().arguments.end());
    ExpectUsageRefusal(RunTool(arguments, kReaders), GetParam().saying);
}

// The numeric limits are tried one step past the end: 2147483648 is 2147483647 + 1, and 86400001
// is one more than the 24 * 60 * 60 * 1000 milliseconds of a day. Empty values are cases of their
// own, so that they are not taken as 0 or as an option left out.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToolListenUsage,
    ::testing::Values(UsageCase{"NoReader", {}, "listen: give the reader as either --serial or --index"},
                      UsageCase{"BothReaders", {"--serial", "CARD-1", "--index", "1"}, "--serial or --index"},
                      UsageCase{"SerialTooLong", {"--serial", std::string(127, 'S')}, "too long"},
                      UsageCase{"CountZero", {"--index", "1", "--count", "0"}, "--count"},
                      UsageCase{"CountPastTheLargest", {"--index", "1", "--count", "2147483648"}, "--count"},
                      UsageCase{"CountNotANumber", {"--index", "1", "--count", "few"}, "--count"},
                      UsageCase{"CountEmpty", {"--index", "1", "--count", ""}, "--count"},
                      UsageCase{"CountWithLeadingZero", {"--index", "1", "--count", "02"}, "--count"},
                      UsageCase{"IndexEmpty", {"--index", ""}, "--index"},
                      UsageCase{"NegativeTimeout", {"--index", "1", "--timeout", "-1"}, "--timeout"},
                      UsageCase{"TimeoutEmpty", {"--index", "1", "--timeout", ""}, "--timeout"},
                      UsageCase{"TimeoutPastADay", {"--index", "1", "--timeout", "86400001"}, "--timeout"},
                      UsageCase{"TimeoutNotANumber", {"--index", "1", "--timeout", "soon"}, "--timeout"},
                      UsageCase{"StrayWord", {"--index", "1", "now"}, "now"}),
    [](const ::testing::TestParamInfo<UsageCase>& info) { return info.param.name; });

// Reader 0 has no card and the timeout is 0, so the run is over at once. Exit code 20 shows that
// the count got past the command line; a refusal would be 2.
TEST(ToolListenLimits, TheLargestCountIsTaken) {
    // Accepted, and so listening, until the quiet reader's timeout ends it.
    const ToolRun run =
        RunTool({"--sim", "listen", "--index", "0", "--count", "2147483647", "--timeout", "0"}, kReaders);
    ExpectFailureLine(run, 20, "TLX8_ERR_TIMEOUT");
}

}  // namespace

// tlx8 --trace: the trace layer under the library, end to end. A traced run
// shows every call between the library and the HID layer, and gives the
// results of an untraced one.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tool_checks.h"
#include "tool_process.h"
#include "trace_file.h"

namespace {

using tool_test::Environment;
using tool_test::Lines;
using tool_test::RunTool;
using tool_test::Shown;
using tool_test::ToolRun;

// Matches the prefix at position 0 only, so a tool message that mentions hid-trace further along
// still counts as the tool's own. The trailing space is part of the prefix.
bool IsTraceLine(const std::string& line) { return line.rfind("hid-trace ", 0) == 0; }

// Keeps the lines in the order they were printed, which the tests rely on when they index the
// result. With ToolLines it splits standard error in two: each line lands in exactly one of the
// two lists.
std::vector<std::string> TraceLines(const std::string& err) {
    std::vector<std::string> lines;
    for (const std::string& line : Lines(err)) {
        if (IsTraceLine(line)) lines.push_back(line);
    }
    return lines;
}

// The tool's own lines on standard error.
std::vector<std::string> ToolLines(const std::string& err) {
    std::vector<std::string> lines;
    for (const std::string& line : Lines(err)) {
        if (!IsTraceLine(line)) lines.push_back(line);
    }
    return lines;
}

// Takes the list by value, so the test parameter it is called with stays as it was for the
// untraced run. The extra option lands after the subcommand and its arguments, a position the
// other tests here don't use for --trace.
std::vector<std::string> With(std::vector<std::string> arguments, const std::string& extra) {
    arguments.push_back(extra);
    return arguments;
}

// A file of the test's own, removed when it goes out of scope.
class TempFile {
public:
    // An empty TMPDIR is treated like an unset one. mkstemp fills in the six X's in place, so
    // path_ holds the real name only after the call. It also creates the file, and the descriptor
    // is closed at once because the tool opens the file by name.
    TempFile() {
        const char* folder = std::getenv("TMPDIR");
        path_ = std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") + "/tlx8-trace-test-XXXXXX";
        const int fd = mkstemp(path_.data());
        if (fd >= 0) close(fd);
    }
    ~TempFile() { std::remove(path_.c_str()); }
    // A copy would share the path, and the first of the two to be destroyed would remove the file
    // under the other.
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    const std::string& path() const { return path_; }
    // Opens the file afresh on each call, so it shows what the tool has written by then. An empty
    // file gives an empty string.
    std::string Text() const {
        std::ifstream file(path_);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

private:
    std::string path_;
};

TEST(ToolTrace, ShowsEveryCallOfASendWithTheBytesBothWays) {
    const ToolRun run = RunTool({"--sim", "--trace", "send", "--serial", "TLX8-SIM-0002", "02 41 42 03 00"});
    ASSERT_EQ(run.exitCode, 0) << Shown(run);
    const std::vector<std::string> calls = trace_test::Calls(TraceLines(run.err));
    // Two serial numbers read until the second matches, then open, write, read and close. This has
    // to stop the test on a mismatch, since calls[2] is used below.
    ASSERT_EQ(calls.size(), 6u) << Shown(run);

    // The device value is the HID layer's to choose; the rest is fixed.
    const std::string opened =
        "HidUsbOpenDevice(flags=0, familyId=0x23E7, modelId=0x0000, index=1) -> KORVO_HID_OK device=";
    // Must hold before the substr below, which takes whatever follows this exact prefix as the
    // device value.
    ASSERT_EQ(calls[2].rfind(opened, 0), 0u) << calls[2];
    // Taken from the open call and put into the expected write, read and close lines, so the test
    // also proves that all three use the device that was opened.
    const std::string device = calls[2].substr(opened.size());
    // The five bytes given on the command line, padded with 59 zero bytes to the 64 of a full
    // report. The same text is expected in both directions. The counts differ, though: 65 for the
    // write, 64 for the read.
    std::string report = "02 41 42 03 00";
    for (int i = 5; i < 64; ++i) report += " 00";
    const std::vector<std::string> expected = {
        "GetHidUsbDeviceSerialNumber(index=0, familyId=0x23E7, modelId=0x0000, capacity=126) -> KORVO_HID_OK "
        "text=\"TLX8-SIM-0001\"",
        "GetHidUsbDeviceSerialNumber(index=1, familyId=0x23E7, modelId=0x0000, capacity=126) -> KORVO_HID_OK "
        "text=\"TLX8-SIM-0002\"",
        opened + device,
        "HidUsbWrite(device=" + device + ", length=64, reportId=0, timeoutMs=1000, report=" + report +
            ") -> KORVO_HID_OK count=65",
        "HidUsbRead(device=" + device +
            ", length=64, reportId=0, timeoutMs=1000) -> KORVO_HID_OK count=64 report=" + report,
        "HidUsbCloseDevice(device=" + device + ") -> KORVO_HID_OK",
    };
    EXPECT_EQ(calls, expected);
    EXPECT_TRUE(ToolLines(run.err).empty()) << Shown(run);
}

// One command line, run with and without --trace under the same environment. The arguments leave
// --trace out because the test adds it. The name becomes part of the test's name, so it must be
// unique and made of characters googletest accepts there.
struct TracedCase {
    const char* name;
    std::vector<std::string> arguments;
    Environment environment;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// TracedCase. Without it a failure would print the parameter as raw bytes.
void PrintTo(const TracedCase& c, std::ostream* out) { *out << c.name; }

class ToolTraceChangesNothing : public ::testing::TestWithParam<TracedCase> {};

TEST_P(ToolTraceChangesNothing, TracedRunGivesTheUntracedResults) {
    const ToolRun plain = RunTool(GetParam().arguments, GetParam().environment);
    const ToolRun traced = RunTool(With(GetParam().arguments, "--trace"), GetParam().environment);
    EXPECT_EQ(traced.exitCode, plain.exitCode) << Shown(traced);
    EXPECT_EQ(traced.out, plain.out);
    // Compares only the tool's own lines, so failing commands must give the same messages in the
    // same order, with trace lines allowed in between.
    EXPECT_EQ(ToolLines(traced.err), Lines(plain.err));
    EXPECT_TRUE(TraceLines(plain.err).empty()) << Shown(plain);

    const std::vector<std::string> lines = TraceLines(traced.err);
    // Without this, a run that traced nothing would pass the loop below unnoticed.
    EXPECT_FALSE(lines.empty()) << Shown(traced);
    for (const std::string& line : lines) {
        trace_test::TracedCall call;
        // Stricter than counting calls: each trace line must parse as a call, so a notice from the
        // trace layer fails the case too.
        EXPECT_TRUE(trace_test::ParseTracedCall(line, call)) << line;
    }
}

// Gives each failure case the same single reader and library, with only the script changing. The
// script may be empty, as in the Listen case.
Environment FailingCardReader(const std::string& script) {
    return {{"KORVO_HID_FAIL", script},
            {"TLX8_SIM_HID_LIBRARY", TLX8_FAILING_HID_PATH},
            {"KORVO_HID_SIM_READERS", "CARD-1,,,card=0241420300,every=10"}};
}

// Covers runs that succeed, find nothing or fail midway, since tracing has to be invisible in
// each. Listen stops after two reads through --count; UnpluggedWhileListening gives no count and
// relies on the scripted read failure to end.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToolTraceChangesNothing,
    ::testing::Values(TracedCase{"List", {"--sim", "list"}, {}},
                      TracedCase{"ListJsonOfOneModel",
                                 {"--sim", "--json", "list", "--model", "9"},
                                 {{"KORVO_HID_SIM_READERS", "A-1,Alpha;B-2,Beta,0009"}}},
                      TracedCase{"Info", {"--sim", "info", "TLX8-SIM-0002"}, {}},
                      TracedCase{"Send", {"--sim", "send", "--index", "1", "02 48 49 03 00"}, {}},
                      TracedCase{"NoSuchReader", {"--sim", "send", "--index", "2", "01"}, {}},
                      TracedCase{"NoReaders", {"--sim", "list"}, {{"KORVO_HID_SIM_READERS", ""}}},
                      TracedCase{"WriteFailed", {"--sim", "send", "--index", "0", "01"}, FailingCardReader("write=8")},
                      TracedCase{"Listen", {"--sim", "listen", "--index", "0", "--count", "2"}, FailingCardReader("")},
                      TracedCase{"UnpluggedWhileListening",
                                 {"--sim", "listen", "--index", "0"},
                                 FailingCardReader("read=5,ok_reads=1")}),
    [](const ::testing::TestParamInfo<TracedCase>& info) { return info.param.name; });

// Makes no assumption about which readers the machine has: the untraced run supplies the expected
// results, and the value returned by the count call is left open.
TEST(ToolTrace, WithoutSimTracesTheHidLayerForRealReaders) {
    const ToolRun plain = RunTool({"list"});
    const ToolRun traced = RunTool({"--trace", "list"});
    EXPECT_EQ(traced.exitCode, plain.exitCode) << Shown(traced);
    EXPECT_EQ(traced.out, plain.out);
    // Loaded and forwarded to: every trace line is a call, the first one the count.
    const std::vector<std::string> lines = TraceLines(traced.err);
    const std::vector<std::string> calls = trace_test::Calls(lines);
    ASSERT_FALSE(calls.empty()) << Shown(traced);
    EXPECT_EQ(calls.size(), lines.size()) << Shown(traced);
    EXPECT_EQ(calls[0].rfind("GetHidUsbDeviceCount(familyId=0x23E7, modelId=0x0000) -> ", 0), 0u) << calls[0];
}

// The two commands fail at different points: list at the count, with exit code 12, and send at the
// open, with 11. Sending by index makes no earlier call, and no close follows the failed open.
TEST(ToolTrace, AMissingTargetFailsEveryCallAndSaysWhyOnce) {
    const Environment missing = {{"KORVO_HID_TRACE_TARGET", "/nonexistent/libKorvoUsbHid.so.1"}};
    const ToolRun list = RunTool({"--trace", "list"}, missing);
    EXPECT_EQ(list.exitCode, 12) << Shown(list);
    const ToolRun send = RunTool({"--trace", "send", "--index", "0", "01"}, missing);
    EXPECT_EQ(send.exitCode, 11) << Shown(send);
    ASSERT_FALSE(ToolLines(send.err).empty());
    EXPECT_NE(ToolLines(send.err)[0].find("opening reader 0"), std::string::npos) << Shown(send);

    for (const ToolRun& run : {list, send}) {
        const std::vector<std::string> lines = TraceLines(run.err);
        // One notice and one failed call. A notice repeated for each call, or a further call after
        // the failure, would change the number.
        ASSERT_EQ(lines.size(), 2u) << Shown(run);
        EXPECT_NE(lines[0].find("cannot load the HID layer /nonexistent/libKorvoUsbHid.so.1: "), std::string::npos)
            << lines[0];
        EXPECT_NE(lines[0].find("every call fails"), std::string::npos) << lines[0];
    }
    // A count has no status to return, so its failure shows as 0, while the open below reports
    // KORVO_HID_FAILED.
    EXPECT_EQ(trace_test::Calls(TraceLines(list.err)),
              std::vector<std::string>{"GetHidUsbDeviceCount(familyId=0x23E7, modelId=0x0000) -> 0"});
    EXPECT_EQ(trace_test::Calls(TraceLines(send.err)),
              std::vector<std::string>{"HidUsbOpenDevice(flags=0, familyId=0x23E7, modelId=0x0000, index=0) -> "
                                       "KORVO_HID_FAILED"});
}

// Uses version, which names no reader, to show that the library's absence alone ends the run.
TEST(ToolTrace, ATraceLayerThatCannotBeLoadedIsExitCodeOne) {
    const ToolRun run = RunTool({"--sim", "--trace", "version"}, {{"TLX8_TRACE_HID_LIBRARY", "/nonexistent/trace.so"}});
    tool_test::ExpectFailureLine(run, 1, "cannot load /nonexistent/trace.so");
}

TEST(ToolTrace, GoesToTheTraceFileWhenOneIsNamed) {
    const TempFile file;
    const ToolRun run = RunTool({"--sim", "--trace", "info", "TLX8-SIM-0001"}, {{"KORVO_HID_TRACE_FILE", file.path()}});
    EXPECT_EQ(run.exitCode, 0) << Shown(run);
    // Nothing at all may reach standard error, neither trace lines nor a notice.
    EXPECT_EQ(run.err, "");
    // Reads all lines of the file, not just those with the trace prefix, so the size check below
    // catches anything in it that isn't a call.
    const std::vector<std::string> calls = trace_test::Calls(Lines(file.Text()));
    ASSERT_FALSE(calls.empty()) << file.Text();
    EXPECT_EQ(calls.size(), Lines(file.Text()).size()) << file.Text();
    EXPECT_EQ(calls[0].rfind("GetHidUsbDeviceSerialNumber(index=0,", 0), 0u) << calls[0];
}

TEST(ToolTrace, ATraceFileThatCannotBeOpenedIsToldAndStandardErrorTakesTheTrace) {
    // The parent folder doesn't exist either, so the tool can't get round the failure by creating
    // the file.
    const std::string path = "/nonexistent/folder/trace.log";
    const ToolRun run = RunTool({"--sim", "--trace", "info", "TLX8-SIM-0001"}, {{"KORVO_HID_TRACE_FILE", path}});
    EXPECT_EQ(run.exitCode, 0) << Shown(run);
    const std::vector<std::string> lines = TraceLines(run.err);
    ASSERT_GE(lines.size(), 2u) << Shown(run);
    EXPECT_NE(lines[0].find("cannot open the trace file " + path), std::string::npos) << lines[0];
    // Exactly one line, the notice, isn't a call: three trace lines must hold two calls.
    EXPECT_EQ(trace_test::Calls(lines).size(), lines.size() - 1) << Shown(run);
}

#ifndef _WIN32
// Opening a pipe for writing normally blocks until someone opens it for reading, and nobody does
// here. The open must therefore fail at once and the trace move to standard error; a blocking open
// would leave the tool stuck.
TEST(ToolTrace, ATraceFileThatIsAPipeWithNoReaderNeverHoldsUpACall) {
    char pattern[] = "/tlx8-trace-fifo-XXXXXX";
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + pattern;
    // Fills in the X's inside folder, so the pipe's path can only be built afterwards.
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    const std::string fifo = folder + "/trace";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const ToolRun run = RunTool({"--sim", "--trace", "info", "TLX8-SIM-0001"}, {{"KORVO_HID_TRACE_FILE", fifo}});
    // Cleans up before the assertions, because a failed ASSERT returns from the test. The pipe
    // goes first, as rmdir removes only an empty folder.
    std::remove(fifo.c_str());
    rmdir(folder.c_str());
    EXPECT_EQ(run.exitCode, 0) << Shown(run);
    const std::vector<std::string> lines = TraceLines(run.err);
    ASSERT_GE(lines.size(), 2u) << Shown(run);
    EXPECT_NE(lines[0].find("cannot open the trace file " + fifo + ": "), std::string::npos) << lines[0];
    EXPECT_EQ(trace_test::Calls(lines).size(), lines.size() - 1) << Shown(run);
}

// /dev/full opens normally and refuses each write with "no space left", so the failure appears
// only once a line is being written, unlike in the tests where the open fails.
TEST(ToolTrace, ATraceFileThatCannotBeWrittenIsToldOnceAndStandardErrorTakesTheTrace) {
    const ToolRun plain = RunTool({"--sim", "info", "TLX8-SIM-0001"});
    const ToolRun run = RunTool({"--sim", "--trace", "info", "TLX8-SIM-0001"}, {{"KORVO_HID_TRACE_FILE", "/dev/full"}});
    EXPECT_EQ(run.exitCode, 0) << Shown(run);
    EXPECT_EQ(run.out, plain.out);
    const std::vector<std::string> lines = TraceLines(run.err);
    ASSERT_GE(lines.size(), 2u) << Shown(run);
    EXPECT_NE(
        lines[0].find("cannot write the trace file /dev/full: No space left on device; tracing to standard error"),
        std::string::npos)
        << lines[0];
    // Every call, the one whose line could not be written first among them.
    const std::vector<std::string> calls = trace_test::Calls(lines);
    EXPECT_EQ(calls.size(), lines.size() - 1) << Shown(run);
    ASSERT_FALSE(calls.empty());
    // The first call is the one whose write failed, so finding it here shows that its line was
    // repeated on standard error and not lost.
    EXPECT_EQ(calls[0].rfind("GetHidUsbDeviceSerialNumber(index=0,", 0), 0u) << calls[0];
}
#endif

}  // namespace

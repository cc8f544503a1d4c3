/*
 * Gives a test process its own trace file and reads back what the trace layer wrote there.
 * UseOwnTraceFile must run before the trace layer looks up the file's name in the environment. A
 * test can then note TraceFileSize, make its calls, and pass that size to TraceLinesAfter to get
 * just the new lines, which Calls reduces to the traced calls.
 */
#include "trace_file.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

#ifdef _WIN32
#include <process.h>
#define getpid _getpid
#else
#include <unistd.h>
#endif

namespace trace_test {
namespace {

std::string TempFolder() {
    for (const char* name : {"TMPDIR", "TEMP", "TMP"}) {
        const char* folder = std::getenv(name);
        if (folder != nullptr && *folder != '\0') return folder;
    }
    return ".";
}

// Removed at exit; on Windows the trace layer still holds it open then, and
// it stays in the temporary folder.
struct OwnFile {
    // The process id keeps test programs that run side by side out of each other's file.
    std::string path = TempFolder() + "/korvo-hid-trace-test-" + std::to_string(getpid()) + ".log";
    ~OwnFile() { std::remove(path.c_str()); }
};

OwnFile& Own() {
    // Built on first use, because UseOwnTraceFile may run while another source file's globals are
    // being initialized.
    static OwnFile file;
    return file;
}

std::string Contents() {
    // Binary, so that sizes and offsets count the bytes on disk. A file that can't be opened reads
    // as empty.
    std::ifstream file(Own().path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace

void SetVariable(const char* name, const std::string& value) {
#ifdef _WIN32
    _putenv_s(name, value.c_str());
#else
    setenv(name, value.c_str(), 1);
#endif
}

bool UseOwnTraceFile() {
    // A leftover file from an earlier process with the same id would add foreign lines.
    std::remove(Own().path.c_str());
    SetVariable("KORVO_HID_TRACE_FILE", Own().path);
    // Always true, so that the call can initialize a global constant and run before main.
    return true;
}

size_t TraceFileSize() { return Contents().size(); }

std::vector<std::string> TraceLinesAfter(size_t offset) {
    const std::string text = Contents();
    std::istringstream rest(offset < text.size() ? text.substr(offset) : "");
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(rest, line)) {
        // Windows ends the lines of a text file with CR LF.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

bool ParseTracedCall(const std::string& line, TracedCall& call) {
    static const std::regex form(R"(^hid-trace [0-2][0-9]:[0-5][0-9]:[0-6][0-9]\.[0-9]{6} )"
                                 R"(t([1-9][0-9]*) (\w+\(.*\) -> .*) \(([0-9]+\.[0-9]{3}) ms\)$)");
    std::smatch parts;
    // The whole line must match, for instance "hid-trace 12:00:00.000123 t1 Name(1) -> 0 (0.250
    // ms)". Otherwise `call` stays as it was.
    if (!std::regex_match(line, parts, form)) return false;
    call.thread = static_cast<unsigned>(std::stoul(parts[1].str()));
    call.call = parts[2].str();
    call.milliseconds = std::stod(parts[3].str());
    return true;
}

std::vector<std::string> Calls(const std::vector<std::string>& lines) {
    std::vector<std::string> calls;
    for (const std::string& line : lines) {
        TracedCall call;
        // Lines of another form, such as the reason a target can't be loaded, are skipped.
        if (ParseTracedCall(line, call)) calls.push_back(call.call);
    }
    return calls;
}

}  // namespace trace_test

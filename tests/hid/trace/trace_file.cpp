/*
 * Gives a test program its own trace file and reads it back as text. The path is fixed once per
 * process and put into the environment before the first call into the trace layer. Reads load the
 * whole file anew, so a caller notes the size before its calls and then asks for the lines after
 * that offset. The line parser accepts only the exact form of a traced call, and lines of another
 * form drop out of the list of calls.
 */
#include "trace_file.h"

#include "platform/shared_module.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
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
        // A variable set to an empty string is passed over like an unset one; taking it would put
        // the file in the root folder.
        if (folder != nullptr && *folder != '\0') return folder;
    }
    return ".";
}

// Removed at exit; on Windows the trace layer still holds it open then, and
// it stays in the temporary folder.
struct OwnFile {
    std::string path = TempFolder() + "/korvo-hid-trace-test-" + std::to_string(getpid()) + ".log";
    ~OwnFile() { std::remove(path.c_str()); }
};

// Built on first use, so a static initializer of another source file can call in here before main.
// The one object also gives every function the same path.
OwnFile& Own() {
    static OwnFile file;
    return file;
}

std::string Contents() {
    // Binary mode keeps the bytes as they are on disk, CR included, so sizes and offsets agree. A
    // file that does not exist yet reads as empty text.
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

std::string FromThisProgram(const std::string& relative) {
    static const char anchor = 0;
    const std::string own = korvo_platform::ModuleFileOf(&anchor);
    // Without a separator find_last_of gives npos, and npos + 1 wraps to 0: the folder part is
    // then empty.
    std::string path = own.substr(0, own.find_last_of("/\\") + 1) + relative;
#ifdef _WIN32
    for (char& c : path) c = c == '/' ? '\\' : c;
#endif
    return path;
}

bool UseOwnTraceFile() {
    // Process ids are used again, and lines left by an earlier process would be read as this
    // one's.
    std::remove(Own().path.c_str());
    SetVariable("KORVO_HID_TRACE_FILE", Own().path);
    return true;
}

std::string TraceFilePath() { return Own().path; }

size_t TraceFileSize() { return Contents().size(); }

std::vector<std::string> TraceLinesAfter(size_t offset) {
    const std::string text = Contents();
    // substr throws for an offset past the end; here that gives no lines.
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

namespace {

// A count of 0 fails, so an empty field is no number.
bool Digits(const std::string& text, size_t from, size_t count) {
    if (count == 0 || from + count > text.size()) return false;
    for (size_t i = from; i < from + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
    }
    return true;
}

// "HH:MM:SS.uuuuuu" at `from`.
bool TimeOfDay(const std::string& text, size_t from) {
    return Digits(text, from, 2) && text.compare(from + 2, 1, ":") == 0 && Digits(text, from + 3, 2) &&
           text.compare(from + 5, 1, ":") == 0 && Digits(text, from + 6, 2) && text.compare(from + 8, 1, ".") == 0 &&
           Digits(text, from + 9, 6);
}

}  // namespace

bool ParseTracedCall(const std::string& line, TracedCall& call) {
    const std::string prefix = "hid-trace ";
    const std::string suffix = " ms)";
    if (line.rfind(prefix, 0) != 0 || !TimeOfDay(line, prefix.size())) return false;
    // 15 is the length of "HH:MM:SS.uuuuuu", so `at` is now 10 + 15 = 25.
    size_t at = prefix.size() + 15;
    if (line.compare(at, 2, " t") != 0) return false;
    at += 2;
    const size_t threadEnd = line.find(' ', at);
    // Thread numbers start at 1 and have no leading zero: "t0" and "t07" are refused.
    if (threadEnd == std::string::npos || !Digits(line, at, threadEnd - at) || line[at] == '0') return false;
    // Searched from the end, because the call itself can hold " (", as in " ... (65 bytes)".
    const size_t durationStart = line.rfind(" (");
    if (durationStart == std::string::npos || durationStart <= threadEnd || line.size() < suffix.size() ||
        line.compare(line.size() - suffix.size(), suffix.size(), suffix) != 0) {
        return false;
    }
    const std::string duration = line.substr(durationStart + 2, line.size() - suffix.size() - durationStart - 2);
    const size_t point = duration.find('.');
    // Exactly three decimals: in "12.345" the point is at 2 and the size is 2 + 4.
    if (point == std::string::npos || !Digits(duration, 0, point) || duration.size() != point + 4 ||
        !Digits(duration, point + 1, 3)) {
        return false;
    }
    const std::string text = line.substr(threadEnd + 1, durationStart - threadEnd - 1);
    const size_t open = text.find('(');
    if (open == std::string::npos || open == 0 || text.find(") -> ", open) == std::string::npos) return false;
    // Written only after every check has passed, so a refused line leaves `call` as it was.
    call.thread = static_cast<unsigned>(std::stoul(line.substr(at, threadEnd - at)));
    call.call = text;
    call.milliseconds = std::stod(duration);
    return true;
}

std::vector<std::string> Calls(const std::vector<std::string>& lines) {
    std::vector<std::string> calls;
    for (const std::string& line : lines) {
        TracedCall call;
        if (ParseTracedCall(line, call)) calls.push_back(call.call);
    }
    return calls;
}

}  // namespace trace_test

// The tool run with CreateProcess, its output streams in files, as a Windows
// program that reads them as text sees them.
#include <windows.h>

#include <string>

#include "child_environment.h"

namespace tool_test {
namespace {

std::wstring Wide(const std::string& text) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, &wide[0], length);
    return wide;
}

std::string Utf8(const std::wstring& text) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), size, &narrow[0], length, nullptr, nullptr);
    return narrow;
}

// One argument as the C runtime's parsing of a command line gives it back:
// quoted when it has blanks or quotes or is empty, with the backslashes in
// front of a quote (or of the closing quote) doubled.
std::wstring Quoted(const std::wstring& argument) {
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) return argument;
    std::wstring quoted = L"\"";
    size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted.push_back(c);
    }
    quoted.append(backslashes * 2, L'\\');
    return quoted + L"\"";
}

std::vector<std::string> InheritedEnvironment() {
    std::vector<std::string> variables;
    wchar_t* block = GetEnvironmentStringsW();
    if (block == nullptr) return variables;
    for (const wchar_t* entry = block; *entry != L'\0'; entry += std::wcslen(entry) + 1) {
        variables.push_back(Utf8(entry));
    }
    FreeEnvironmentStringsW(block);
    return variables;
}

// An environment block: each entry ended by a zero, and one more zero.
std::wstring EnvironmentBlock(const std::vector<std::string>& variables) {
    std::wstring block;
    for (const std::string& variable : variables) block += Wide(variable) + L'\0';
    return block + L'\0';
}

class OwnedHandle {
public:
    explicit OwnedHandle(HANDLE handle = nullptr) : handle_(handle == INVALID_HANDLE_VALUE ? nullptr : handle) {}
    ~OwnedHandle() {
        if (handle_ != nullptr) CloseHandle(handle_);
    }
    OwnedHandle(const OwnedHandle&) = delete;
    OwnedHandle& operator=(const OwnedHandle&) = delete;
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_;
};

// A temporary file that takes one output stream of the tool; it goes when closed.
HANDLE InheritableFile(const wchar_t* path, DWORD access, DWORD creation, DWORD flags) {
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    return CreateFileW(path, access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherited, creation,
                       flags, nullptr);
}

OwnedHandle CaptureFile() {
    wchar_t folder[MAX_PATH + 1] = L"";
    wchar_t path[MAX_PATH + 1] = L"";
    if (GetTempPathW(MAX_PATH + 1, folder) == 0 || GetTempFileNameW(folder, L"tlx", 0, path) == 0) {
        return OwnedHandle();
    }
    return OwnedHandle(InheritableFile(path, GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS,
                                       FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE));
}

// What the tool wrote to `file`, its line ends read as text.
std::string TextOf(HANDLE file) {
    std::string text;
    if (SetFilePointer(file, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER) return text;
    char chunk[4096];
    DWORD read = 0;
    while (ReadFile(file, chunk, sizeof chunk, &read, nullptr) && read > 0) text.append(chunk, read);
    std::string lines;
    for (size_t i = 0; i < text.size(); ++i) {
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) lines.push_back(text[i]);
    }
    return lines;
}

// The write end of a pipe whose read end is closed: every write to it fails.
OwnedHandle RefusingPipe() {
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherited, 0)) return OwnedHandle();
    CloseHandle(readEnd);
    return OwnedHandle(writeEnd);
}

}  // namespace

ToolRun RunTool(const std::vector<std::string>& arguments, const Environment& environment, Output output) {
    ToolRun run;
    const std::wstring program = Wide(TLX8_TOOL_PATH);
    std::wstring commandLine = Quoted(program);
    for (const std::string& argument : arguments) commandLine += L" " + Quoted(Wide(argument));
    std::wstring block = EnvironmentBlock(ChildEnvironment(InheritedEnvironment(), environment));

    const OwnedHandle out = CaptureFile();
    const OwnedHandle err = CaptureFile();
    const OwnedHandle in(InheritableFile(L"NUL", GENERIC_READ, OPEN_EXISTING, 0));
    // Windows has no device that is full: both are a pipe whose reader has gone.
    const bool refused = output == Output::Full || output == Output::BrokenPipe;
    const OwnedHandle refusing = refused ? RefusingPipe() : OwnedHandle();
    if (out.get() == nullptr || err.get() == nullptr || in.get() == nullptr) return run;
    if (refused && refusing.get() == nullptr) return run;

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in.get();
    // Output::Closed: the tool starts without a standard output.
    startup.hStdOutput = output == Output::Captured ? out.get() : refusing.get();
    startup.hStdError = err.get();
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program.c_str(), &commandLine[0], nullptr, nullptr, TRUE,
                        CREATE_UNICODE_ENVIRONMENT | CREATE_NO_WINDOW, &block[0], nullptr, &startup, &process)) {
        return run;
    }
    const OwnedHandle processHandle(process.hProcess);
    const OwnedHandle threadHandle(process.hThread);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exitCode = 0;
    // A crash ends the process with an exception's status, not an exit code.
    if (GetExitCodeProcess(process.hProcess, &exitCode) && exitCode < 0xC0000000u) {
        run.exitCode = static_cast<int>(exitCode);
    }
    run.out = TextOf(out.get());
    run.err = TextOf(err.get());
    return run;
}

}  // namespace tool_test

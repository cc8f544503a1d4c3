// tlx8: lists and exercises Korvo TLX-8 readers from a terminal, through the
// public interface of KorvoTLX8 only.
#include <exception>
#include <iostream>
#include <string>

#include "command_line.h"
#include "common/error_line.h"
#include "commands.h"
#include "exit_codes.h"
#include "library.h"
#include "standard_output.h"

namespace {

// Turns the parsed command into one call of the matching Run function, whose result becomes the
// exit code. The switch has no default, so a compiler that warns about unhandled enumerators can
// point out a new command that lacks a case.
int Run(const tlx8_tool::Invocation& invocation, const tlx8_tool::Tlx8Library& library) {
    const tlx8_tool::Context context{library, invocation.json, invocation.simulated};
    switch (invocation.command) {
        case tlx8_tool::Command::List: return tlx8_tool::RunList(context, invocation.modelId);
        case tlx8_tool::Command::Info: return tlx8_tool::RunInfo(context, invocation.serialNumber);
        case tlx8_tool::Command::Send: return tlx8_tool::RunSend(context, invocation.send);
        case tlx8_tool::Command::Version: return tlx8_tool::RunVersion(context);
        case tlx8_tool::Command::Listen: return tlx8_tool::RunListen(context, invocation.listen);
    }
    // Reached only when the command holds a value without a case above.
    return tlx8_tool::kExitUsage;
}

int RunCommandLine(int argc, char** argv) {
    try {
        tlx8_tool::Invocation invocation;
        int exitCode = 0;
        // On false the run ends with whatever exit code the parser left, before a library is
        // loaded.
        if (!tlx8_tool::ParseCommandLine(argc, argv, invocation, exitCode)) return exitCode;

        // The HID layer is chosen by loading it before the library, so only now.
        tlx8_tool::Tlx8Library library;
        std::string error;
        if (!tlx8_tool::LoadTlx8(invocation.simulated, invocation.traced, library, error)) {
            tlx8_tool::WriteErrorLine(std::cerr, "tlx8", error);
            return tlx8_tool::kExitNotLoaded;
        }
        return Run(invocation, library);
    } catch (const std::exception& error) {
        // An exception that escapes parsing, loading or a command becomes one error line and an
        // exit code, so main still gets to flush the output.
        tlx8_tool::WriteErrorLine(std::cerr, "tlx8", error.what());
        return tlx8_tool::kExitNotLoaded;
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Both calls come first because parsing, loading and the commands may already print or open
    // files.
    tlx8_tool::HoldClosedStandardStreams();
    tlx8_tool::FailWritesToBrokenPipes();
    // The command finishes before the flush, whose failure can still change a success.
    return tlx8_tool::FinishOutput(RunCommandLine(argc, argv));
}

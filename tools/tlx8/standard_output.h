// The tool's output must reach its reader or the tool must say that it did not.
#ifndef TLX8_TOOL_STANDARD_OUTPUT_H
#define TLX8_TOOL_STANDARD_OUTPUT_H

namespace tlx8_tool {

// Puts an unwritable placeholder on each standard stream that the tool was
// started without, so that no file the tool opens later (a reader's device
// node) takes its number and receives what is printed. Output then fails,
// and FinishOutput says so.
void HoldClosedStandardStreams();

// Makes a write into a pipe whose reader has gone fail as any other failed
// write (exit code 3), rather than end the tool with SIGPIPE.
void FailWritesToBrokenPipes();

// Flushes standard output. When what was printed could not be written, says
// so in one line on standard error and turns a success into
// kExitOutputFailed; a failure's own exit code is kept.
int FinishOutput(int exitCode);

}  // namespace tlx8_tool

#endif

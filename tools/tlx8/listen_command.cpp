// tlx8 listen: prints each frame a reader sends, as it arrives, such as the
// one a reader sends when a card is presented to it.
#include <algorithm>
#include <chrono>
#include <iostream>
#include <string>
#include <vector>

#include "common/bytes_text.h"
#include "common/error_line.h"
#include "commands.h"
#include "exit_codes.h"
#include "failure_report.h"
#include "json.h"
#include "open_reader.h"
#include "stop_signals.h"
#include "tlx8.h"

namespace tlx8_tool {
namespace {

using Clock = std::chrono::steady_clock;

// No single read waits longer than this, so that Ctrl-C is seen soon.
constexpr uint32_t kLongestReadMs = 100;

void PrintFrame(const Context& context, uint32_t index, uint32_t number, const std::vector<uint8_t>& frame) {
    const std::string text = PrintableText(std::string(frame.begin(), frame.end()), '.');
    if (context.json) {
        std::cout << FrameJson(index, number, frame, text);
    } else {
        std::cout << "Frame " << number << ", " << frame.size() << " bytes: " << HexText(frame) << "  |" << text << "|";
    }
    // Flushed, so that whoever reads the output sees each frame when it comes.
    std::cout << std::endl;
}

uint64_t MillisecondsSince(Clock::time_point start) {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// Reads and prints frames until the request's end; the exit code.
int Listen(const Context& context, uint32_t index, uint32_t device, const ListenRequest& request) {
    const std::string reader = "reader " + std::to_string(index);
    const StopSignals stop;
    uint32_t frames = 0;
    Clock::time_point lastFrame = Clock::now();
    while (!request.count || frames < *request.count) {
        if (stop.Requested()) return kExitOk;
        uint64_t waitMs = kLongestReadMs;
        if (request.timeoutMs) {
            const uint64_t waited = MillisecondsSince(lastFrame);
            waitMs = std::min<uint64_t>(waitMs, waited < *request.timeoutMs ? *request.timeoutMs - waited : 0);
        }
        uint8_t frame[TLX8_REPORT_SIZE] = {};
        int32_t received = 0;
        const int32_t result =
            context.library.Read(device, frame, sizeof frame, &received, static_cast<uint32_t>(waitMs));
        if (result == TLX8_OK) {
            lastFrame = Clock::now();
            PrintFrame(context, index, ++frames, std::vector<uint8_t>(frame, frame + received));
            // Output that cannot be written ends listening; the reader is
            // closed and FinishOutput says so, as for every command.
            if (!std::cout) return kExitOk;
            continue;
        }
        // A read that a stop signal cut short is no failure of the reader.
        if (stop.Requested()) return kExitOk;
        if (result == TLX8_ERR_TIMEOUT) {
            if (request.timeoutMs && MillisecondsSince(lastFrame) >= *request.timeoutMs) {
                return ReportFailure(
                    context, result,
                    "listening to " + reader + ": no frame within " + std::to_string(*request.timeoutMs) + " ms");
            }
            continue;
        }
        if (result == TLX8_ERR_NO_DEVICE) {
            const ResultText text = TextFor(result);
            WriteErrorLine(std::cerr, "tlx8", reader + " was unplugged while listening (" + text.name + ")");
            return ExitCodeFor(result);
        }
        return ReportFailure(context, result, "listening to " + reader);
    }
    return kExitOk;
}

}  // namespace

int RunListen(const Context& context, const ListenRequest& request) {
    int exitCode = 0;
    std::optional<OpenReader> reader = OpenReader::Open(context, request.serialNumber, request.index, exitCode);
    if (!reader) return exitCode;

    exitCode = Listen(context, reader->index(), reader->device(), request);
    if (exitCode != kExitOk) return exitCode;
    return reader->Close();
}

}  // namespace tlx8_tool

// tlx8 send: one report out, one reply in.
#include <iostream>
#include <string>

#include "commands.h"
#include "common/bytes_text.h"
#include "failure_report.h"
#include "json.h"
#include "open_reader.h"
#include "tlx8.h"

namespace tlx8_tool {
namespace {

// Writes the request's bytes to the open reader and reads the frame of its reply.
int32_t Exchange(const Context& context, uint32_t device, const SendRequest& request, std::vector<uint8_t>& reply,
                 std::string& step) {
    // Set before each library call, so that after a failure it names the stage that failed.
    // RunSend puts the reader's name after it, as in "sending to reader 0".
    step = "sending to";
    int32_t written = 0;
    int32_t result = context.library.Write(device, request.bytes.data(), static_cast<uint32_t>(request.bytes.size()),
                                           &written, request.timeoutMs);
    if (result != TLX8_OK) return result;

    step = "reading the reply from";
    uint8_t frame[TLX8_REPORT_SIZE] = {};
    int32_t received = 0;
    // The read gets the full timeout again, not what the write left of it.
    result = context.library.Read(device, frame, sizeof frame, &received, request.timeoutMs);
    if (result != TLX8_OK) return result;
    // Keeps only the bytes received, so the zeros in the rest of the frame do not show up as part
    // of the reply.
    reply.assign(frame, frame + received);
    return TLX8_OK;
}

// Prints one line of JSON or three lines of text. The sent size comes from the request, not from
// the count that the write reported.
void PrintReply(const Context& context, uint32_t index, const SendRequest& request, const std::vector<uint8_t>& reply) {
    const std::string text = PrintableText(std::string(reply.begin(), reply.end()), '.');
    if (context.json) {
        std::cout << ReplyJson(index, request.bytes.size(), reply, text) << "\n";
        return;
    }
    std::cout << "Sent " << request.bytes.size() << " bytes to reader " << index << ": " << HexText(request.bytes)
              << "\n"
              << "Reply, " << reply.size() << " bytes: " << HexText(reply) << "\n"
              << "As text: " << text << "\n";
}

}  // namespace

int RunSend(const Context& context, const SendRequest& request) {
    int exitCode = 0;
    std::optional<OpenReader> reader = OpenReader::Open(context, request.serialNumber, request.index, exitCode);
    if (!reader) return exitCode;

    std::vector<uint8_t> reply;
    std::string step;
    const int32_t exchanged = Exchange(context, reader->device(), request, reply, step);
    // Returning here leaves the close to the destructor of `reader`.
    if (exchanged != TLX8_OK) return ReportFailure(context, exchanged, step + " " + reader->name());
    // Closed before printing, so that a failed close gives an error and no reply on standard
    // output.
    exitCode = reader->Close();
    if (exitCode != 0) return exitCode;

    PrintReply(context, reader->index(), request, reply);
    return 0;
}

}  // namespace tlx8_tool

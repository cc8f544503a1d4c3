// tlx8-virtual: virtual Korvo TLX-8 readers made through the kernel's uhid
// driver, or as USB gadgets (--usb), so that hidraw, hidapi, the HID layer,
// the library and every host program above them see attached readers.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <iostream>
#include <string>
#include <vector>

#include "common/error_line.h"
#include "control_command.h"
#include "event_loop.h"
#include "reader_description.h"
#include "reader_set.h"
#include "text_grammar/numbers.h"
#include "uhid_backend.h"
#include "uhid_device.h"
#include "usb-gadget/gadget_backend.h"
#include "usb-gadget/usb_gadget.h"

namespace {

// The help text below spells out these numbers, so the two must change together.
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// Builds the text that --help shows after the options. It restates rules that the code applies
// elsewhere, such as defaults, field names, commands and exit codes, so a change to one of those
// needs a change here as well. Only the upper limit of the milliseconds is taken from a constant.
std::string ReaderHelp() {
    return "\nREADER is SERIAL[,FIELD]..., the fields being any of:\n"
           "  product=TEXT  the product text (uhid's device name; no commas)\n"
           "  pid=ID        the USB product id, default 0008\n"
           "  vid=ID        the USB vendor id, default 23e7\n"
           "and at most one behaviour:\n"
           "  loopback      each output report comes back as the next input report (the default)\n"
           "  silent        never answers\n"
           "  reply=HEX     answers each output report with these bytes, zero-padded to 64\n"
           "  card=HEX      sends these bytes unasked, every 1000 ms or every=MS, as when a card is\n"
           "                tapped; answers nothing\n"
           "ID is 1 to 4 hex digits after an optional 0x; HEX is 1 to 64 bytes as pairs of hex digits,\n"
           "spaces allowed between pairs; MS is decimal milliseconds from 1 to " +
           std::to_string(text_grammar::kMaxMilliseconds) +
           ". The grammar: docs/reader-description.md.\n"
           "Example: tlx8-virtual VR-0001 'VR-0002,pid=0009,reply=02 4F 4B 03 00'\n"
           "\nIt plugs the readers in one after the other, in the order given, so that their hidraw\n"
           "nodes follow that order. Once every reader is plugged in it prints \"ready\"; each plug and unplug is a "
           "line\n"
           "\"plugged SERIAL /dev/hidrawN\" or \"unplugged SERIAL\". Then it reads commands on standard\n"
           "input, one a line:\n"
           "  add READER      plug in a new reader\n"
           "  unplug SERIAL   pull a reader out\n"
           "  plug SERIAL     plug it in again\n"
           "  list            one line per reader\n"
           "  quit            unplug every reader and end\n"
           "At the end of standard input the readers stay until the program is stopped; when it ends, by\n"
           "quit or by a signal, the kernel removes its readers.\n"
           "\nExit codes: 0 after quit, 1 when uhid cannot be used or a reader cannot be plugged in,\n"
           "2 for a bad command line.\n";
}

}  // namespace

// Works in three stages: parse the options, turn each READER text into a description, then check
// the chosen backend and hand over to the event loop. Mistakes on the command line are thus found
// before the backend is checked, and end with 2, while an unusable backend ends with 1.
int main(int argc, char** argv) {
    CLI::App app{"Virtual Korvo TLX-8 readers through the kernel's uhid driver.", "tlx8-virtual"};
    app.footer(ReaderHelp());
    // CLI11 keeps references to these variables and fills them in during parse, so they must live
    // until then. An option that is not given leaves the value set here.
    std::vector<std::string> readerTexts;
    std::string uhidPath = tlx8_virtual::kDefaultUhidPath;
    bool verbose = false;
    bool usb = false;
    std::string udc;
    app.add_option("READER", readerTexts, "The readers to plug in at the start");
    app.add_option("--uhid", uhidPath, "The uhid device file")->capture_default_str();
    app.add_flag("--usb", usb, "Make each reader a USB gadget (configfs) instead of a uhid device");
    // needs() makes --udc without --usb a parse error, rather than a controller name that has no
    // effect.
    app.add_option("--udc", udc, "With --usb: the USB device controller to bind to (default: the first free one)")
        ->needs("--usb");
    app.add_flag("--verbose", verbose,
                 "Also a line for each open and close of a reader and for each report it gets or sends");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // CLI11 throws for --help too, with its success code; app.exit then prints the help and
        // returns 0. Real parse errors go on to the line below and end with 2 in place of CLI11's
        // own codes.
        if (error.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) return app.exit(error);
        tlx8_tool::WriteErrorLine(std::cerr, "tlx8-virtual", std::string(error.what()) + " (see tlx8-virtual --help)");
        return kExitUsage;
    }

    std::vector<tlx8_virtual::ReaderDescription> descriptions;
    for (const std::string& text : readerTexts) {
        tlx8_virtual::ReaderDescription description;
        std::string error;
        if (!tlx8_virtual::ParseReaderDescription(text, description, error)) {
            tlx8_tool::WriteErrorLine(std::cerr, "tlx8-virtual", error);
            return kExitUsage;
        }
        // The unplug and plug commands name a reader by its serial number alone, so two initial
        // readers may not share one. Each description is compared with those before it: for A, B,
        // A the third is refused against the first.
        for (const tlx8_virtual::ReaderDescription& earlier : descriptions) {
            if (earlier.serialNumber == description.serialNumber) {
                tlx8_tool::WriteErrorLine(std::cerr, "tlx8-virtual",
                                          "two readers with the serial number " + description.serialNumber);
                return kExitUsage;
            }
        }
        descriptions.push_back(description);
    }

    // Both backends are constructed whichever is chosen, but only the chosen one is checked and
    // given to the reader set.
    tlx8_virtual::UhidBackend uhid(uhidPath);
    tlx8_virtual::GadgetBackend gadget(udc, tlx8_virtual::kDefaultGadgetFolder);
    // The cast gives the conditional a common type: with one side a ReaderBackend reference, the
    // other converts to it, while two different derived classes would not compile.
    tlx8_virtual::ReaderBackend& backend = usb ? static_cast<tlx8_virtual::ReaderBackend&>(gadget) : uhid;
    std::string error;
    // Checked once up front, so that an unusable backend is reported before the first reader is
    // tried.
    if (!backend.Usable(error)) {
        tlx8_tool::WriteErrorLine(std::cerr, "tlx8-virtual", error);
        return kExitFailed;
    }
    // Declared after the backends and so destroyed before them, which keeps the backend alive for
    // as long as the set exists.
    tlx8_virtual::ReaderSet readers(backend, std::cout, verbose);
    // No reader is plugged in yet; the loop does that from the descriptions, and its result is the
    // exit code.
    return tlx8_virtual::RunEventLoop(readers, descriptions, STDIN_FILENO, std::cout, std::cerr);
}

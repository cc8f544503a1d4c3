// What one virtual reader is and how it behaves, as the command line and the
// `add` command describe it: "SERIAL[,KEY=VALUE|FLAG]...".
#ifndef TLX8_VIRTUAL_READER_DESCRIPTION_H
#define TLX8_VIRTUAL_READER_DESCRIPTION_H

#include <cstdint>
#include <string>
#include <vector>

namespace tlx8_virtual {

enum class Behaviour {
    Loopback,  // each output report comes back as the next input report
    Silent,    // never sends anything
    Reply,     // answers each output report with fixed bytes
    Card,      // sends fixed bytes unasked at an interval, as when a card is tapped
};

struct ReaderDescription {
    std::string serialNumber;                                     // uhid's uniq
    std::string product = "Korvo TLX-8 MIFARE Reader (virtual)";  // uhid's name
    uint16_t vendorId = 0x23E7;
    uint16_t productId = 0x0008;
    Behaviour behaviour = Behaviour::Loopback;
    std::vector<uint8_t> bytes;  // the reply or the card's frame
    uint32_t intervalMs = 1000;  // between two card frames
    bool numbered = false;       // each card frame carries its number
};

// Limits that uhid puts on the texts, terminator excluded.
constexpr size_t kMaxSerialLength = 63;
constexpr size_t kMaxProductLength = 127;
// Bytes in one report, in both directions.
constexpr size_t kReportSize = 64;
// The hex digits of a numbered card frame's number.
constexpr size_t kFrameNumberDigits = 8;

// Parses one reader's description. False, with a one-line `error`, when it
// is not one.
bool ParseReaderDescription(const std::string& text, ReaderDescription& description, std::string& error);

// The description back in the same form, for the `list` command.
std::string DescribeReader(const ReaderDescription& description);

}  // namespace tlx8_virtual

#endif

// The set of simulated readers: a default pair, or the set described by
// the KORVO_HID_SIM_READERS environment variable.
#ifndef KORVO_HID_SIM_READERS_H
#define KORVO_HID_SIM_READERS_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "hid/common/backend.h"
#include "sim_card.h"
#include "text_grammar/reader_description.h"

namespace korvo_hid {

// Vendor id of every simulated reader.
// Product id of a simulated reader whose description names none.
constexpr uint16_t kSimDefaultProductId = text_grammar::kDefaultProductId;

// One simulated reader: what enumeration shows, and the card held to it, if any.
struct SimReader {
    DeviceInfo device;
    std::optional<SimCard> card;
};

// Parses a reader list: readers separated by ';', each
// "SERIAL[,PRODUCT[,PID[,card=HEX[,every=MS]]]]" with PID a 16-bit id and
// the card as ParseSimCard takes it, in the words of
// docs/reader-description.md. An empty text describes no readers. Entries
// with an empty serial number, a bad PID or a bad card are skipped.
std::vector<SimReader> ParseSimReaderList(const std::string& description);
// The same readers as enumeration shows them.
std::vector<DeviceInfo> ParseSimReaders(const std::string& description);

// The readers of this process: KORVO_HID_SIM_READERS when it is set (and
// the process runs without raised privileges), the two default readers
// otherwise. Read once.
const std::vector<DeviceInfo>& SimReaders();

// The card held to the reader of this process at `path`, if any.
std::optional<SimCard> SimCardOf(const std::string& path);

}  // namespace korvo_hid

#endif

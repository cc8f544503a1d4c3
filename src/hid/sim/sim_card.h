// A card held to a simulated reader: the reader sends a frame unasked, at a
// fixed interval, as a real reader does each time a card is tapped on it.
#ifndef KORVO_HID_SIM_SIM_CARD_H
#define KORVO_HID_SIM_SIM_CARD_H

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "text_grammar/reader_description.h"

namespace korvo_hid {

struct SimCard {
    std::vector<uint8_t> frame;                                  // 1 to 64 bytes; the report is padded with zeros
    uint32_t intervalMs = text_grammar::kDefaultCardIntervalMs;  // 1 to text_grammar::kMaxMilliseconds
};

// Parses the fields of a reader's description that describe its card, as
// tlx8-virtual's readers take them (docs/reader-description.md): card=HEX
// and optionally every=MS, in either order, each once, as in
// {"card=02 43 41 52 44 03 00", "every=500"}. No fields: no card. False for
// anything else.
bool ParseSimCard(const std::vector<std::string>& fields, std::optional<SimCard>& card);

// The presentations of a card to one open connection: the first one
// interval after the open, then one each interval. Those that no read has
// taken wait, oldest first, as reports wait in a driver's queue.
class CardPresentations {
public:
    using Clock = std::chrono::steady_clock;

    CardPresentations(const SimCard& card, Clock::time_point opened);

    // Takes the oldest presentation due by `now`; false when none is. At
    // most `kept` wait: older ones are dropped.
    bool Take(Clock::time_point now, size_t kept);
    // When the next presentation not yet taken is due.
    Clock::time_point Next() const { return next_; }
    // The input report of one presentation: the frame, then zeros.
    std::vector<uint8_t> Report() const;

private:
    std::vector<uint8_t> frame_;
    Clock::duration interval_;
    Clock::time_point next_;
};

}  // namespace korvo_hid

#endif

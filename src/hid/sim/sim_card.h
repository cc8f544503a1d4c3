// A card held to a simulated reader: the reader sends a frame unasked, at a
// fixed interval, as a real reader does each time a card is tapped on it.
#ifndef KORVO_HID_SIM_SIM_CARD_H
#define KORVO_HID_SIM_SIM_CARD_H

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace korvo_hid {

// The longest interval a description may give: one hour.
constexpr uint32_t kMaxSimCardIntervalMs = 3600000;

struct SimCard {
    std::vector<uint8_t> frame;  // 1 to 64 bytes; the report is padded with zeros
    uint32_t intervalMs = 0;     // 1 to kMaxSimCardIntervalMs
};

// Parses "HEX@MS": the frame as pairs of hex digits, then the interval in
// decimal milliseconds, as in "02434152440300@500". False for anything else.
bool ParseSimCard(const std::string& text, SimCard& card);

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

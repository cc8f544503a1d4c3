#include "sim_card.h"

#include <algorithm>

#include "hid/common/backend.h"

namespace korvo_hid {

// A card's frame is one report, whoever reads its description.

bool ParseSimCard(const std::vector<std::string>& fields, std::optional<SimCard>& card) {
    text_grammar::ReaderDescription description;
    std::string error;  // a bad card leaves the reader out, unsaid
    if (!text_grammar::ParseReaderFields(fields, text_grammar::FieldSet::CardOnly, description, error)) return false;
    card.reset();
    if (description.behaviour == text_grammar::Behaviour::Card) {
        card = SimCard{description.bytes, description.intervalMs};
    }
    return true;
}

CardPresentations::CardPresentations(const SimCard& card, Clock::time_point opened)
    : frame_(card.frame), interval_(std::chrono::milliseconds(card.intervalMs)), next_(opened + interval_) {}

bool CardPresentations::Take(Clock::time_point now, size_t kept) {
    if (now < next_) return false;
    // Presentations due beyond the newest `kept` are dropped.
    const auto due = static_cast<size_t>((now - next_) / interval_) + 1;
    if (due > kept) next_ += interval_ * static_cast<Clock::rep>(due - kept);
    next_ += interval_;
    return true;
}

std::vector<uint8_t> CardPresentations::Report() const {
    std::vector<uint8_t> report(tlx8::REPORT_SIZE, 0);
    std::copy(frame_.begin(), frame_.end(), report.begin());
    return report;
}

}  // namespace korvo_hid

#include "sim_card.h"

#include <algorithm>
#include <cstdlib>

#include "hid/common/backend.h"

namespace korvo_hid {
namespace {

bool ParseFrame(const std::string& digits, std::vector<uint8_t>& frame) {
    if (digits.empty() || digits.size() % 2 != 0 || digits.size() / 2 > kMaxReportLength) return false;
    if (digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return false;
    for (size_t i = 0; i < digits.size(); i += 2) {
        frame.push_back(static_cast<uint8_t>(std::strtoul(digits.substr(i, 2).c_str(), nullptr, 16)));
    }
    return true;
}

bool ParseInterval(const std::string& digits, uint32_t& intervalMs) {
    // Digits only, and few enough that the value cannot overflow.
    if (digits.empty() || digits.size() > 7 || digits.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    const unsigned long value = std::strtoul(digits.c_str(), nullptr, 10);
    if (value == 0 || value > kMaxSimCardIntervalMs) return false;
    intervalMs = static_cast<uint32_t>(value);
    return true;
}

}  // namespace

bool ParseSimCard(const std::string& text, SimCard& card) {
    const size_t at = text.find('@');
    if (at == std::string::npos) return false;
    SimCard parsed;
    if (!ParseFrame(text.substr(0, at), parsed.frame) || !ParseInterval(text.substr(at + 1), parsed.intervalMs)) {
        return false;
    }
    card = std::move(parsed);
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
    std::vector<uint8_t> report(kMaxReportLength, 0);
    std::copy(frame_.begin(), frame_.end(), report.begin());
    return report;
}

}  // namespace korvo_hid

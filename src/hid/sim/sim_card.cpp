#include "sim_card.h"

#include <algorithm>
#include <cstdlib>

#include "hid/common/backend.h"

namespace korvo_hid {
namespace {

bool ParseFrame(const std::string& text, std::vector<uint8_t>& frame) {
    std::string digits = text;
    digits.erase(std::remove(digits.begin(), digits.end(), ' '), digits.end());
    if (digits.empty() || digits.size() % 2 != 0 || digits.size() / 2 > kMaxReportLength) return false;
    if (digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return false;
    // Pairs only: a space may not split one.
    size_t digitsSoFar = 0;
    for (const char c : text) {
        if (c != ' ') {
            ++digitsSoFar;
        } else if (digitsSoFar % 2 != 0) {
            return false;
        }
    }
    frame.clear();
    for (size_t i = 0; i < digits.size(); i += 2) {
        frame.push_back(static_cast<uint8_t>(std::strtoul(digits.substr(i, 2).c_str(), nullptr, 16)));
    }
    return true;
}

bool ParseInterval(const std::string& digits, uint32_t& intervalMs) {
    // Digits only, and few enough that the value cannot overflow.
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    const unsigned long value = std::strtoul(digits.c_str(), nullptr, 10);
    if (value == 0 || value > kMaxSimCardIntervalMs) return false;
    intervalMs = static_cast<uint32_t>(value);
    return true;
}

}  // namespace

bool ParseSimCard(const std::vector<std::string>& fields, std::optional<SimCard>& card) {
    SimCard parsed;
    bool frameGiven = false;
    bool intervalGiven = false;
    for (const std::string& field : fields) {
        if (field.rfind("card=", 0) == 0 && !frameGiven) {
            if (!ParseFrame(field.substr(5), parsed.frame)) return false;
            frameGiven = true;
        } else if (field.rfind("every=", 0) == 0 && !intervalGiven) {
            if (!ParseInterval(field.substr(6), parsed.intervalMs)) return false;
            intervalGiven = true;
        } else {
            return false;
        }
    }
    // An interval without a card describes nothing.
    if (intervalGiven && !frameGiven) return false;
    card.reset();
    if (frameGiven) card = std::move(parsed);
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

#include "reports.h"

#include <algorithm>
#include <cstdio>

namespace tlx8_virtual {

Report PaddedReport(const uint8_t* bytes, size_t length) {
    Report report{};
    std::copy_n(bytes, std::min(length, report.size()), report.begin());
    return report;
}

Report CardFrame(const ReaderDescription& description, uint32_t number) {
    const std::vector<uint8_t>& bytes = description.bytes;
    if (!description.numbered || bytes.empty()) return PaddedReport(bytes.data(), bytes.size());
    // Hex digits are never 0x03 nor zero, so the frame still ends where the
    // card's bytes end.
    char digits[kFrameNumberDigits + 1];
    std::snprintf(digits, sizeof digits, "%08X", static_cast<unsigned>(number));
    // Byte by byte: GCC 12 sees a range insert here as out of bounds.
    std::vector<uint8_t> numbered;
    numbered.reserve(bytes.size() + kFrameNumberDigits);
    numbered.push_back(bytes.front());
    for (size_t i = 0; i < kFrameNumberDigits; ++i) numbered.push_back(static_cast<uint8_t>(digits[i]));
    for (size_t i = 1; i < bytes.size(); ++i) numbered.push_back(bytes[i]);
    return PaddedReport(numbered.data(), numbered.size());
}

std::optional<Report> AnswerTo(const ReaderDescription& description, const uint8_t* output, size_t size) {
    switch (description.behaviour) {
        case Behaviour::Loopback:
            if (size == 0) return PaddedReport(output, 0);
            return PaddedReport(output + 1, size - 1);
        case Behaviour::Reply: return PaddedReport(description.bytes.data(), description.bytes.size());
        case Behaviour::Silent:
        case Behaviour::Card: return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace tlx8_virtual

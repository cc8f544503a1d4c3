#include "reports.h"

#include <algorithm>

namespace tlx8_virtual {

Report PaddedReport(const uint8_t* bytes, size_t length) {
    Report report{};
    std::copy_n(bytes, std::min(length, report.size()), report.begin());
    return report;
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

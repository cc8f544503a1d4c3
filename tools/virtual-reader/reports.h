// The input reports a virtual reader sends: its answers to output reports and
// its card frames.
#ifndef TLX8_VIRTUAL_REPORTS_H
#define TLX8_VIRTUAL_REPORTS_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "reader_description.h"

namespace tlx8_virtual {

using Report = std::array<uint8_t, tlx8::REPORT_SIZE>;

// `length` bytes (at most one report's worth is taken), then zeros.
Report PaddedReport(const uint8_t* bytes, size_t length);

// The card frame number `number` (from 1): the card's bytes, with the number
// as eight upper-case hex digits after the first byte when they are numbered.
Report CardFrame(const ReaderDescription& description, uint32_t number);

// What the reader sends back for one output report as the kernel hands it
// over: with the report-id byte in front, which the reader's reports do not
// have. Nothing for a silent reader or a card.
std::optional<Report> AnswerTo(const ReaderDescription& description, const uint8_t* output, size_t size);

}  // namespace tlx8_virtual

#endif

// The HID report descriptor of a virtual reader.
#ifndef TLX8_VIRTUAL_REPORT_DESCRIPTOR_H
#define TLX8_VIRTUAL_REPORT_DESCRIPTOR_H

#include <cstdint>
#include <vector>

namespace tlx8_virtual {

// A vendor-defined usage page with one 64-byte input report and one 64-byte
// output report, without report ids, as the real reader has.
const std::vector<uint8_t>& ReportDescriptor();

}  // namespace tlx8_virtual

#endif

// Where a virtual reader shows up for hidraw users such as hidapi.
#ifndef TLX8_VIRTUAL_HIDRAW_NODE_H
#define TLX8_VIRTUAL_HIDRAW_NODE_H

#include <string>

#include "reader_description.h"

namespace tlx8_virtual {

// The /dev/hidraw* node of the HID device with the reader's serial number,
// vendor and product, once the kernel has made it; empty before. Lists the
// devices as hidapi does, through libudev from sysfs, so a node found here
// is one that hidapi lists too.
std::string FindHidrawNode(const ReaderDescription& description);

}  // namespace tlx8_virtual

#endif

// The HID layer's backend for simulated readers: no hardware needed.
//
// Simulated readers (no hardware):
//   - Vendor 0x23E7; two readers, TLX8-SIM-0001 and TLX8-SIM-0002, of
//     product 0x0008, unless KORVO_HID_SIM_READERS describes others:
//     readers separated by ';', each
//     "SERIAL[,PRODUCT[,PID[,card=HEX[,every=MS]]]]" in the words of
//     docs/reader-description.md; an empty PRODUCT or PID takes the
//     default. An entry that cannot be read is left out. A process with
//     raised privileges (setuid, setgid) does not read
//     KORVO_HID_SIM_READERS: it has the two default readers.
//   - The set is read once, when the process first asks: the list is built
//     once and never walked again.
//   - Each open value has its own loopback: every report written comes back
//     as the next input report. A read with nothing pending waits for its
//     timeout and then gives KORVO_HID_TIMEOUT; a write to a reader with 16
//     reports unread waits the same way. Closing ends a read under way at
//     once.
//   - card=HEX holds a card to the reader, as in tlx8-virtual's readers: a
//     frame of 1 to 64 bytes, sent every 1000 ms or every=MS, as in
//     "DOOR-1,Door,,card=02 43 41 52 44 03 0A,every=500". The reader sends
//     the frame unasked, as a real one does when a card is tapped: an input
//     report of the frame and zeros, one interval after each open and each
//     interval after that. Reports written still come back first. Up to 16
//     presentations wait for a read; older ones are dropped.
#ifndef KORVO_HID_SIM_SIM_BACKEND_H
#define KORVO_HID_SIM_SIM_BACKEND_H

#include "hid/common/backend.h"

namespace korvo_hid {

// The readers of SimReaders(), each opening as a loopback connection. The
// set never changes while the process runs, so it is walked once.
class SimBackend : public Backend {
public:
    std::unique_ptr<DeviceMonitor> WatchDevices() override;
    std::vector<DeviceInfo> Enumerate(uint16_t vendorId) override;
    HidStatus Open(const DeviceInfo& device, std::unique_ptr<Connection>& connection, DeviceIdentity& opened) override;
};

}  // namespace korvo_hid

#endif

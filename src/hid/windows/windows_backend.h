// The HID backend for real readers on Windows: enumeration lists every HID
// interface of the vendor that SetupAPI finds present (one device may have
// several), and an open interface moves reports by overlapped I/O.
//
// Real readers on Windows (SetupAPI and hid.dll):
//   - Every present interface of the HID interface class whose
//     HidD_GetAttributes gives the vendor counts as a device (one per
//     top-level collection or USB interface), in the order of the device
//     paths; one whose attributes cannot be read is left out.
//   - Serial numbers and product texts are HidD_GetSerialNumberString and
//     HidD_GetProductString; a reader without one has an empty text.
//   - The list is walked again when the set of device paths that SetupAPI
//     lists as present has changed, which every query looks at without
//     opening a device; a reader that left its path to another between two
//     queries is found out by the open.
//   - Open: read and write access, shared with other programs.
//     KORVO_HID_NO_DEVICE when the reader has gone since it was listed or
//     another answers at its path; KORVO_HID_ACCESS_DENIED when Windows
//     refuses the access (another program holds the reader without sharing
//     it); KORVO_HID_FAILED otherwise, and for a device whose reports are
//     longer than 64 bytes.
//   - Write: one output report of the length that HidP_GetCaps gives: the
//     report-id byte, the report, zeros. The count stored is what the
//     driver took (65 for a reader of 64-byte reports). Fewer bytes is
//     KORVO_HID_WRITE_FAILED with that count; a report longer than the
//     device's KORVO_HID_INVALID_ARGUMENT.
//   - Read: one input report without its report-id byte when that is 0.
//   - Writes and reads are overlapped, each bounded by `timeoutMs`; one
//     that runs out is cancelled and gives KORVO_HID_TIMEOUT. A write goes
//     out while a read waits; closing ends a read under way at once. A
//     waiting transfer is one wait, woken only by its end, its timeout or
//     the close. One that went through as it was cancelled counts as done:
//     the report read is given, the bytes written are counted.
//   - A write or read that fails because the reader was unplugged is
//     KORVO_HID_DEVICE_GONE, and so is every later one on that value until
//     it is closed. The layer knows it from the error (the device not
//     connected) or, failing that, from the device path no longer listed.
#ifndef KORVO_HID_WINDOWS_WINDOWS_BACKEND_H
#define KORVO_HID_WINDOWS_WINDOWS_BACKEND_H

#include "hid/common/backend.h"
#include "win_hid_api.h"

namespace korvo_hid {

class WindowsBackend : public Backend {
public:
    explicit WindowsBackend(WinHidApi& api) : api_(api) {}

    // An InterfaceMonitor.
    std::unique_ptr<DeviceMonitor> WatchDevices() override;
    // Interfaces that cannot be opened for their attributes are left out;
    // texts the device does not give are empty.
    std::vector<DeviceInfo> Enumerate(uint16_t vendorId) override;
    // KORVO_HID_NO_DEVICE when the interface has gone since it was listed;
    // KORVO_HID_ACCESS_DENIED when Windows refuses the access (another
    // program holds the reader without sharing it); KORVO_HID_FAILED
    // otherwise, and for a device whose reports are longer than
    // tlx8::REPORT_SIZE. `opened` is read from the interface opened.
    HidStatus Open(const DeviceInfo& device, std::unique_ptr<Connection>& connection, DeviceIdentity& opened) override;

private:
    WinHidApi& api_;
};

}  // namespace korvo_hid

#endif

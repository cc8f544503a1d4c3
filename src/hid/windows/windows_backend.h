// The HID backend for real readers on Windows: enumeration lists every HID
// interface of the vendor that SetupAPI finds present (one device may have
// several), and an open interface moves reports by overlapped I/O.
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
    // kMaxReportLength. `opened` is read from the interface opened.
    HidStatus Open(const DeviceInfo& device, std::unique_ptr<Connection>& connection,
                   DeviceIdentity& opened) override;

private:
    WinHidApi& api_;
};

}  // namespace korvo_hid

#endif

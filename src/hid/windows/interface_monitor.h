// Tells the device list when HID interfaces have come or gone, by the set of
// present interface paths that SetupAPI lists: a walk of SetupAPI alone,
// without opening any device, at the start of every query. It needs no
// thread, window or notification callback (Wine, for one, has no
// CM_Register_Notification), and it cannot miss a change that came just
// before a query, as a notification still on its way could.
#ifndef KORVO_HID_WINDOWS_INTERFACE_MONITOR_H
#define KORVO_HID_WINDOWS_INTERFACE_MONITOR_H

#include <string>
#include <vector>

#include "hid/common/backend.h"
#include "win_hid_api.h"

namespace korvo_hid {

class InterfaceMonitor : public DeviceMonitor {
public:
    // Takes the first set now, before the list's first walk.
    explicit InterfaceMonitor(WinHidApi& api);
    // True when the set differs from the one seen last. A device that left
    // its path to another between two queries goes unseen here; opening it
    // still finds out.
    bool Changed() override;

private:
    std::vector<std::wstring> Paths();

    WinHidApi& api_;
    std::vector<std::wstring> seen_;
};

}  // namespace korvo_hid

#endif

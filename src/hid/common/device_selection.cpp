#include "device_selection.h"

#include <algorithm>

namespace korvo_hid {

std::vector<DeviceInfo> SelectDevices(std::vector<DeviceInfo> devices, uint16_t vendorId, uint16_t productId) {
    const auto unselected = [&](const DeviceInfo& d) {
        return d.vendorId != vendorId || (productId != 0 && d.productId != productId);
    };
    devices.erase(std::remove_if(devices.begin(), devices.end(), unselected), devices.end());
    std::stable_sort(devices.begin(), devices.end(),
                     [](const DeviceInfo& a, const DeviceInfo& b) { return a.path < b.path; });
    return devices;
}

}  // namespace korvo_hid

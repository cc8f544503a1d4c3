#include "device_selection.h"

#include <algorithm>

namespace korvo_hid {
namespace {

bool Selected(const DeviceInfo& device, uint16_t productId) {
    return productId == 0 || device.productId == productId;
}

}  // namespace

std::vector<DeviceInfo> SortedByPath(std::vector<DeviceInfo> devices, uint16_t vendorId) {
    devices.erase(std::remove_if(devices.begin(), devices.end(),
                                 [&](const DeviceInfo& d) { return d.vendorId != vendorId; }),
                  devices.end());
    std::stable_sort(devices.begin(), devices.end(),
                     [](const DeviceInfo& a, const DeviceInfo& b) { return a.path < b.path; });
    return devices;
}

size_t CountSelected(const std::vector<DeviceInfo>& devices, uint16_t productId) {
    return static_cast<size_t>(std::count_if(devices.begin(), devices.end(),
                                             [&](const DeviceInfo& d) { return Selected(d, productId); }));
}

const DeviceInfo* SelectedAt(const std::vector<DeviceInfo>& devices, uint16_t productId, int64_t index) {
    if (index < 0) return nullptr;
    int64_t position = 0;
    for (const DeviceInfo& device : devices) {
        if (!Selected(device, productId)) continue;
        if (position == index) return &device;
        ++position;
    }
    return nullptr;
}

bool SameDevice(const DeviceInfo& listed, const DeviceIdentity& opened) {
    return listed.vendorId == opened.vendorId && listed.productId == opened.productId &&
           listed.serialNumber == opened.serialNumber;
}

}  // namespace korvo_hid

/*
 * Turns a raw walk into a selection that answers by product id and index. SortedByPath() filters
 * and orders the devices, the constructor groups their positions into one run per product, and
 * Count() and At() then only look up a run. SameDevice() serves opening instead.
 */
#include "device_selection.h"

#include <algorithm>
#include <numeric>

namespace korvo_hid {

std::vector<DeviceInfo> SortedByPath(std::vector<DeviceInfo> devices, uint16_t vendorId) {
    // Later lookups compare product ids alone, so a device of another vendor left in here would be
    // counted and indexed as one of this vendor's.
    devices.erase(
        std::remove_if(devices.begin(), devices.end(), [&](const DeviceInfo& d) { return d.vendorId != vendorId; }),
        devices.end());
    std::stable_sort(devices.begin(), devices.end(),
                     [](const DeviceInfo& a, const DeviceInfo& b) { return a.path < b.path; });
    return devices;
}

DeviceSelection::DeviceSelection(std::vector<DeviceInfo> devices) : devices_(std::move(devices)) {
    byProduct_.resize(devices_.size());
    std::iota(byProduct_.begin(), byProduct_.end(), size_t{0});
    // Stable: within a product the positions stay in path order.
    std::stable_sort(byProduct_.begin(), byProduct_.end(),
                     [this](size_t a, size_t b) { return devices_[a].productId < devices_[b].productId; });
    // With product ids 5, 3, 5 in path order, byProduct_ is 1, 0, 2; product 3 gets first 0, count
    // 1 and product 5 gets first 1, count 2. At(5, 1) then reads byProduct_[2], which is device 2.
    for (size_t i = 0; i < byProduct_.size(); ++i) {
        Run& run = products_[devices_[byProduct_[i]].productId];
        if (run.count == 0) run.first = i;
        ++run.count;
    }
}

size_t DeviceSelection::Count(uint16_t productId) const {
    if (productId == 0) return devices_.size();
    const auto run = products_.find(productId);
    return run != products_.end() ? run->second.count : 0;
}

const DeviceInfo* DeviceSelection::At(uint16_t productId, int64_t index) const {
    if (index < 0) return nullptr;
    const auto position = static_cast<uint64_t>(index);
    if (productId == 0) return position < devices_.size() ? &devices_[position] : nullptr;
    const auto run = products_.find(productId);
    if (run == products_.end() || position >= run->second.count) return nullptr;
    return &devices_[byProduct_[run->second.first + position]];
}

bool SameDevice(const DeviceInfo& listed, const DeviceIdentity& opened) {
    return listed.vendorId == opened.vendorId && listed.productId == opened.productId &&
           listed.serialNumber == opened.serialNumber;
}

}  // namespace korvo_hid

// Device selection by vendor and product id, with stable indexes, and the
// check that an opened device is the one listed.
#ifndef KORVO_HID_COMMON_DEVICE_SELECTION_H
#define KORVO_HID_COMMON_DEVICE_SELECTION_H

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "backend.h"

namespace korvo_hid {

// The devices of `vendorId`, ordered by path so that an index names the
// same device in every call.
std::vector<DeviceInfo> SortedByPath(std::vector<DeviceInfo> devices, uint16_t vendorId);

// The devices of one vendor, ordered by path, indexed for every selection:
// how many have product id `productId` (0: any product), and the one at
// `index` among those, each answered in constant time, without a walk of the
// list. A host that asks for every index of a long list so does linear work.
class DeviceSelection {
public:
    DeviceSelection() = default;
    // `devices` as SortedByPath gives them.
    explicit DeviceSelection(std::vector<DeviceInfo> devices);

    size_t Count(uint16_t productId) const;
    // Null when there is none at `index`.
    const DeviceInfo* At(uint16_t productId, int64_t index) const;

private:
    struct Run {
        size_t first = 0;  // in byProduct_
        size_t count = 0;
    };

    std::vector<DeviceInfo> devices_;
    // Positions in devices_, grouped by product id, in path order within each.
    std::vector<size_t> byProduct_;
    std::unordered_map<uint16_t, Run> products_;
};

// Whether the device opened at a listed path is the device listed there.
bool SameDevice(const DeviceInfo& listed, const DeviceIdentity& opened);

}  // namespace korvo_hid

#endif

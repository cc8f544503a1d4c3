// Device selection by vendor and product id, with stable indexes, and the
// check that an opened device is the one listed.
#ifndef KORVO_HID_COMMON_DEVICE_SELECTION_H
#define KORVO_HID_COMMON_DEVICE_SELECTION_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "backend.h"

namespace korvo_hid {

// The devices of `vendorId`, ordered by path so that an index names the
// same device in every call.
std::vector<DeviceInfo> SortedByPath(std::vector<DeviceInfo> devices, uint16_t vendorId);

// Among devices of one vendor: how many have product id `productId` (0: any
// product), and the one at `index` among those (null when there is none).
size_t CountSelected(const std::vector<DeviceInfo>& devices, uint16_t productId);
const DeviceInfo* SelectedAt(const std::vector<DeviceInfo>& devices, uint16_t productId, int64_t index);

// Whether the device opened at a listed path is the device listed there.
bool SameDevice(const DeviceInfo& listed, const DeviceIdentity& opened);

}  // namespace korvo_hid

#endif

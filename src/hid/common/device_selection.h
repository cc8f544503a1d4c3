// Device selection by vendor and product id, with stable indexes.
#ifndef KORVO_HID_COMMON_DEVICE_SELECTION_H
#define KORVO_HID_COMMON_DEVICE_SELECTION_H

#include <cstdint>
#include <vector>

#include "backend.h"

namespace korvo_hid {

// The devices of `vendorId` with product id `productId` (0: any product),
// ordered by path so that an index names the same device in every call.
std::vector<DeviceInfo> SelectDevices(std::vector<DeviceInfo> devices, uint16_t vendorId, uint16_t productId);

}  // namespace korvo_hid

#endif

// The devices attached, as the last walk of the bus found them, walked again
// only when they may have changed.
//
// The backend's monitor says when devices were plugged in or out; it is made
// before the first walk, so that no change between the two is missed, and
// asked at the start of every query, so that the very next query after a
// change walks again. Without a monitor every query walks. The walk is kept
// sorted by path: indexes are the same for count, texts and open.
//
// Queries served from the list copy nothing but the one text asked for and
// allocate nothing. Any number of threads may query at once.
#ifndef KORVO_HID_COMMON_DEVICE_LIST_H
#define KORVO_HID_COMMON_DEVICE_LIST_H

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "backend.h"
#include "device_selection.h"

namespace korvo_hid {

class DeviceList {
public:
    explicit DeviceList(Backend& backend) : backend_(backend) {}

    // The number of devices of `vendorId` with product id `productId` (0: any).
    size_t Count(uint16_t vendorId, uint16_t productId);

    // Copies the text `field` of the device at `index` of the selection into
    // `dest` as CopyText does; KORVO_HID_NO_DEVICE when there is none.
    HidStatus CopyDeviceText(int64_t index, uint16_t vendorId, uint16_t productId, std::wstring DeviceInfo::*field,
                             char* dest, uint32_t capacity);

    // Sets `device` to the device at `index` of the selection; false when none.
    bool Find(int64_t index, uint16_t vendorId, uint16_t productId, DeviceInfo& device);

    // The list is known to be out of date: the next query walks again.
    void MarkStale();

private:
    // The devices of `vendorId`, walked again when they may have changed.
    const DeviceSelection& Current(uint16_t vendorId);

    Backend& backend_;
    std::mutex mutex_;  // one query at a time on the walk and the monitor
    bool watching_ = false;
    std::unique_ptr<DeviceMonitor> monitor_;
    // The last walk, of one vendor.
    bool walked_ = false;
    uint16_t walkedVendorId_ = 0;
    DeviceSelection devices_;
};

}  // namespace korvo_hid

#endif

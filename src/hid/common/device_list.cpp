/*
 * Answers count, text and open lookups from one cached walk of the bus. Count(), CopyDeviceText()
 * and Find() take the mutex, go through Current(), which decides whether the cached walk still
 * holds, and finish with the returned reference before the lock is released. The cache covers one
 * vendor at a time, so a query for another vendor replaces it.
 */
#include "device_list.h"

#include "device_selection.h"
#include "text_copy.h"

namespace korvo_hid {

const DeviceSelection& DeviceList::Current(uint16_t vendorId) {
    if (!watching_) {
        monitor_ = backend_.WatchDevices();
        watching_ = true;
    } else if (!monitor_ || monitor_->Changed()) {
        walked_ = false;
    }
    if (!walked_ || walkedVendorId_ != vendorId) {
        // Marked walked only once the walk is in: a walk that throws leaves
        // the list to be walked again.
        walked_ = false;
        devices_ = DeviceSelection(SortedByPath(backend_.Enumerate(vendorId), vendorId));
        walkedVendorId_ = vendorId;
        walked_ = true;
    }
    return devices_;
}

size_t DeviceList::Count(uint16_t vendorId, uint16_t productId) {
    std::lock_guard<std::mutex> lock(mutex_);
    return Current(vendorId).Count(productId);
}

HidStatus DeviceList::CopyDeviceText(int64_t index, uint16_t vendorId, uint16_t productId,
                                     std::wstring DeviceInfo::*field, char* dest, uint32_t capacity) {
    std::lock_guard<std::mutex> lock(mutex_);
    const DeviceInfo* device = Current(vendorId).At(productId, index);
    if (device == nullptr) return KORVO_HID_NO_DEVICE;
    return CopyText(device->*field, dest, capacity);
}

bool DeviceList::Find(int64_t index, uint16_t vendorId, uint16_t productId, DeviceInfo& device) {
    std::lock_guard<std::mutex> lock(mutex_);
    const DeviceInfo* found = Current(vendorId).At(productId, index);
    if (found == nullptr) return false;
    // Copied rather than handed out as a pointer: once the lock is released, another query may
    // replace devices_ and destroy the entry.
    device = *found;
    return true;
}

void DeviceList::MarkStale() {
    std::lock_guard<std::mutex> lock(mutex_);
    walked_ = false;
}

}  // namespace korvo_hid

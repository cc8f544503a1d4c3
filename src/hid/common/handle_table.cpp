#include "handle_table.h"

namespace korvo_hid {

HidStatus HandleTable::Add(std::shared_ptr<Connection> connection, uint32_t& handle) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (uint32_t i = 0; i < kCapacity; ++i) {
        if (!slots_[i]) {
            slots_[i] = std::move(connection);
            handle = i + 1;
            return KORVO_HID_OK;
        }
    }
    return KORVO_HID_TOO_MANY_OPEN;
}

std::shared_ptr<Connection> HandleTable::Find(uint32_t handle) const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (handle == 0 || handle > kCapacity) return nullptr;
    return slots_[handle - 1];
}

std::shared_ptr<Connection> HandleTable::Remove(uint32_t handle) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (handle == 0 || handle > kCapacity) return nullptr;
    return std::move(slots_[handle - 1]);
}

}  // namespace korvo_hid

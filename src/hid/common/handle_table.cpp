/*
 * Hands out numeric handles for shared connections and resolves them again under one mutex. Find()
 * and Remove() both rely on OpenSlot(), which compares the whole handle, generation included, so
 * an old handle fails even when its slot is in use again.
 */
#include "handle_table.h"

namespace korvo_hid {

HidStatus HandleTable::Add(std::shared_ptr<Connection> connection, uint32_t& handle) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (uint32_t i = 0; i < kCapacity; ++i) {
        Slot& slot = slots_[i];
        if (slot.connection) continue;
        // Runs from 1 to kGenerations and back to 1, so no handle is 0. Generation 1 in slot 3
        // gives (1 << 5) | 3 = 35.
        slot.generation = slot.generation % kGenerations + 1;
        slot.handle = (slot.generation << kSlotBits) | i;
        slot.connection = std::move(connection);
        handle = slot.handle;
        return KORVO_HID_OK;
    }
    return KORVO_HID_TOO_MANY_OPEN;
}

uint32_t HandleTable::OpenSlot(uint32_t handle) const {
    const uint32_t index = handle & ((1u << kSlotBits) - 1);
    if (index >= kCapacity || !slots_[index].connection || slots_[index].handle != handle) return kCapacity;
    return index;
}

std::shared_ptr<Connection> HandleTable::Find(uint32_t handle) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const uint32_t index = OpenSlot(handle);
    return index < kCapacity ? slots_[index].connection : nullptr;
}

std::shared_ptr<Connection> HandleTable::Remove(uint32_t handle) {
    std::lock_guard<std::mutex> lock(mutex_);
    const uint32_t index = OpenSlot(handle);
    // The move empties the slot, which is what marks it free for Add().
    return index < kCapacity ? std::move(slots_[index].connection) : nullptr;
}

}  // namespace korvo_hid

// The table of open devices: nonzero handles naming connections.
#ifndef KORVO_HID_COMMON_HANDLE_TABLE_H
#define KORVO_HID_COMMON_HANDLE_TABLE_H

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>

#include "backend.h"

namespace korvo_hid {

// A handle holds its slot's number in its low kSlotBits bits and the slot's
// generation, counted up on every open in that slot and never 0, above
// them. So a closed handle names no device until its slot has been reused
// kGenerations times, and a write on it cannot reach a device opened since.
class HandleTable {
public:
    static constexpr uint32_t kCapacity = 32;
    static constexpr uint32_t kSlotBits = 5;
    static constexpr uint32_t kGenerations = (1u << (32 - kSlotBits)) - 1;
    static_assert(kCapacity <= (1u << kSlotBits), "every slot number fits below the generation");

    // Stores `connection` in the lowest free slot under a new handle.
    // KORVO_HID_TOO_MANY_OPEN when every slot is taken.
    HidStatus Add(std::shared_ptr<Connection> connection, uint32_t& handle);

    // The connection of `handle`, or null when it names no open device. The
    // caller's reference keeps the connection alive through a concurrent close.
    std::shared_ptr<Connection> Find(uint32_t handle) const;

    // Removes and returns the connection of `handle`, or null.
    std::shared_ptr<Connection> Remove(uint32_t handle);

private:
    struct Slot {
        std::shared_ptr<Connection> connection;
        uint32_t handle = 0;      // of the connection, while there is one
        uint32_t generation = 0;  // of the last handle given out in this slot
    };
    // The index of the slot that `handle` names while it is open, or
    // kCapacity when it names none (held lock).
    uint32_t OpenSlot(uint32_t handle) const;

    mutable std::mutex mutex_;
    std::array<Slot, kCapacity> slots_;
};

}  // namespace korvo_hid

#endif

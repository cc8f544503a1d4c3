// The table of open devices: small nonzero handles naming connections.
#ifndef KORVO_HID_COMMON_HANDLE_TABLE_H
#define KORVO_HID_COMMON_HANDLE_TABLE_H

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>

#include "backend.h"

namespace korvo_hid {

class HandleTable {
public:
    static constexpr uint32_t kCapacity = 32;

    // Stores `connection` under the lowest free handle (1 to kCapacity).
    // KORVO_HID_TOO_MANY_OPEN when every handle is taken.
    HidStatus Add(std::shared_ptr<Connection> connection, uint32_t& handle);

    // The connection of `handle`, or null when it names no open device. The
    // caller's reference keeps the connection alive through a concurrent close.
    std::shared_ptr<Connection> Find(uint32_t handle) const;

    // Removes and returns the connection of `handle`, or null.
    std::shared_ptr<Connection> Remove(uint32_t handle);

private:
    mutable std::mutex mutex_;
    std::array<std::shared_ptr<Connection>, kCapacity> slots_;
};

}  // namespace korvo_hid

#endif

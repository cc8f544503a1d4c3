// What a HID backend provides to the seven operations of the HID layer.
//
// The operations themselves (argument checks, the device list with its
// selection by vendor and product and its indexes, the check that an opened
// device is the listed one, the handle table, text conversion) are written
// once, in common/; a backend only watches for, lists and opens devices and
// moves reports. Each backend library defines TheBackend().
//
// How the list uses a backend (device_list.h): the first query calls
// WatchDevices() once and then Enumerate(); every later query first asks the
// monitor whether devices may have changed and calls Enumerate() again only
// when they may have (on every query when there is no monitor). The list
// keeps the walk sorted by path, so a backend may list in any order.
//
// Changes to this interface, for backends written against the earlier one:
//   - WatchDevices() is new: return a DeviceMonitor fed by the platform's
//     device notifications, FixedDevices for a set that never changes, or
//     null to have every query walk again.
//   - Open() also reports the identity of the device it actually opened;
//     the caller closes it and answers KORVO_HID_NO_DEVICE when that is not
//     the device listed (another device now at the same path).
//   - Connection::Close() must not wait for a read under way: it marks the
//     connection closed and the read returns soon after on its own thread.
//     The connection is destroyed when the last call using it has returned.
#ifndef KORVO_HID_COMMON_BACKEND_H
#define KORVO_HID_COMMON_BACKEND_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "constants.h"
#include "hid/KorvoUsbHid.h"

namespace korvo_hid {

// What tells one device from another at the same path.
struct DeviceIdentity {
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    std::wstring serialNumber;
};

// One HID interface as enumeration reports it.
struct DeviceInfo {
    std::string path;  // unique while the device stays attached; may name another device later
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    std::wstring serialNumber;
    std::wstring product;
};

// Tells the device list when devices may have been plugged in or out.
class DeviceMonitor {
public:
    virtual ~DeviceMonitor() = default;
    // True when a device may have been attached or removed since the monitor
    // was made or since the previous call. Never blocks; called at the start
    // of every query, one call at a time.
    virtual bool Changed() = 0;
};

// The monitor of a device set that never changes.
class FixedDevices : public DeviceMonitor {
public:
    bool Changed() override { return false; }
};

// An open device. Calls may come from several threads at once.
class Connection {
public:
    virtual ~Connection() = default;
    // Sends one output report of `length` bytes with `reportId` in front, and
    // sets `sent` to the bytes that went out, the report-id byte included.
    virtual HidStatus Write(const uint8_t* report, uint32_t length, uint8_t reportId, uint32_t timeoutMs,
                            int32_t& sent) = 0;
    // Waits at most `timeoutMs` for one input report, places at most `length`
    // of its bytes in `buffer` and sets `received` to their number. A read
    // waiting on one thread holds up no write on another.
    virtual HidStatus Read(uint8_t* buffer, uint32_t length, uint32_t timeoutMs, int32_t& received) = 0;
    // The handle has been closed: returns at once, a read under way returns
    // promptly with KORVO_HID_NOT_OPEN, later calls fail.
    virtual void Close() = 0;
};

class Backend {
public:
    virtual ~Backend() = default;
    // Starts watching for devices plugged in or out; called once, before the
    // first Enumerate(). Null when changes cannot be watched: then every
    // query walks the bus again.
    virtual std::unique_ptr<DeviceMonitor> WatchDevices() = 0;
    // The devices of one vendor, in any order.
    virtual std::vector<DeviceInfo> Enumerate(uint16_t vendorId) = 0;
    // Opens the device that enumeration listed and sets `opened` to the
    // identity of the device actually reached through its path.
    virtual HidStatus Open(const DeviceInfo& device, std::unique_ptr<Connection>& connection,
                           DeviceIdentity& opened) = 0;
};

// The backend of this build of the HID layer.
Backend& TheBackend();

}  // namespace korvo_hid

#endif

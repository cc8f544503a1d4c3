// What a HID backend provides to the seven operations of the HID layer.
//
// The operations themselves (argument checks, selection by vendor and
// product, device indexes, the handle table, text conversion) are written
// once, in hid_operations.cpp; a backend only lists devices and moves
// reports. Each backend library defines TheBackend().
#ifndef KORVO_HID_COMMON_BACKEND_H
#define KORVO_HID_COMMON_BACKEND_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "hid/KorvoUsbHid.h"

namespace korvo_hid {

// The longest report, in either direction, without its report-id byte. The
// operations hand a connection no longer write than this.
constexpr uint32_t kMaxReportLength = 64;

// One HID interface as enumeration reports it.
struct DeviceInfo {
    std::string path;  // unique and stable while the device stays attached
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    std::wstring serialNumber;
    std::wstring product;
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
    // of its bytes in `buffer` and sets `received` to their number.
    virtual HidStatus Read(uint8_t* buffer, uint32_t length, uint32_t timeoutMs, int32_t& received) = 0;
    // The handle has been closed: reads under way return soon, later calls fail.
    virtual void Close() = 0;
};

class Backend {
public:
    virtual ~Backend() = default;
    // The devices of one vendor, in any order.
    virtual std::vector<DeviceInfo> Enumerate(uint16_t vendorId) = 0;
    // Opens the device found by enumeration.
    virtual HidStatus Open(const DeviceInfo& device, std::unique_ptr<Connection>& connection) = 0;
};

// The backend of this build of the HID layer.
Backend& TheBackend();

}  // namespace korvo_hid

#endif

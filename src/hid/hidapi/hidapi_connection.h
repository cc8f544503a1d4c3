// A reader opened through the hidapi seam.
//
// It holds one device on the node: a read waits on one thread while a write
// goes out on another, each kind taking turns among its own callers. A read
// waits its whole time in one call, and a close wakes it: a waiting read
// costs no wakeups, and a close ends it at once.
#ifndef KORVO_HID_HIDAPI_HIDAPI_CONNECTION_H
#define KORVO_HID_HIDAPI_HIDAPI_CONNECTION_H

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

#include "hid/common/backend.h"
#include "hid_api.h"

namespace korvo_hid {

class HidapiConnection : public Connection {
public:
    HidapiConnection(HidApi& api, std::string path, std::unique_ptr<HidApiDevice> device);

    // Sends the report-id byte and the report in one write and stores what
    // it counted. The kernel driver bounds how long a write may
    // take; `timeoutMs` is not used. A short write is KORVO_HID_WRITE_FAILED.
    HidStatus Write(const uint8_t* report, uint32_t length, uint8_t reportId, uint32_t timeoutMs,
                    int32_t& sent) override;
    // Nothing within `timeoutMs` is KORVO_HID_TIMEOUT. Reads on one
    // connection take turns; one that cannot have its turn in time times out.
    HidStatus Read(uint8_t* buffer, uint32_t length, uint32_t timeoutMs, int32_t& received) override;
    // Marks the connection closed and wakes a read under way, which returns
    // KORVO_HID_NOT_OPEN, as do reads waiting for their turn. The device
    // closes with the connection, once no call holds it.
    void Close() override;

private:
    // The status of a failed call on `device`: KORVO_HID_DEVICE_GONE, for
    // this call and every later one, when the device has been unplugged;
    // `otherwise` when not.
    HidStatus Failure(const HidApiDevice& device, HidStatus otherwise);
    // Why no call may go to the device, or KORVO_HID_OK.
    HidStatus Unusable() const;
    // Waits until no other read is under way, at most until `deadline`;
    // false when the turn did not come in time or the connection closed.
    // `waited`: whether another read had the turn.
    bool TakeReadTurn(std::chrono::steady_clock::time_point deadline, bool& waited);
    void GiveBackReadTurn();

    HidApi& api_;
    const std::string path_;
    std::atomic<bool> closing_{false};
    std::atomic<bool> gone_{false};
    std::mutex readTurnMutex_;  // one read at a time on device_
    std::condition_variable readTurnFree_;
    bool reading_ = false;
    std::mutex writeTurn_;  // one write at a time on device_
    const std::unique_ptr<HidApiDevice> device_;
};

}  // namespace korvo_hid

#endif

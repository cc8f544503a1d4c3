// A reader opened through hidapi.
#ifndef KORVO_HID_HIDAPI_HIDAPI_CONNECTION_H
#define KORVO_HID_HIDAPI_HIDAPI_CONNECTION_H

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "hid/common/backend.h"
#include "hid_api.h"

namespace korvo_hid {

class HidapiConnection : public Connection {
public:
    // A read waits in slices of at most this long, so that a close from
    // another thread ends it soon.
    static constexpr int kReadSliceMs = 50;

    HidapiConnection(HidApi& api, std::string path, std::unique_ptr<HidApiDevice> device);

    // Sends the report-id byte and the report in one hid_write and stores
    // what hid_write counted. The kernel driver bounds how long a write may
    // take; `timeoutMs` is not used. A short write is KORVO_HID_WRITE_FAILED.
    HidStatus Write(const uint8_t* report, uint32_t length, uint8_t reportId, uint32_t timeoutMs,
                    int32_t& sent) override;
    // Nothing within `timeoutMs` is KORVO_HID_TIMEOUT.
    HidStatus Read(uint8_t* buffer, uint32_t length, uint32_t timeoutMs, int32_t& received) override;
    void Close() override;

private:
    // The status of a failed call: KORVO_HID_DEVICE_GONE, for this call and
    // every later one, when the device node has gone; `otherwise` when not.
    HidStatus Failure(HidStatus otherwise);
    // Why no call may go to the device (held lock), or KORVO_HID_OK.
    HidStatus Unusable() const;

    HidApi& api_;
    const std::string path_;
    std::atomic<bool> closing_{false};
    std::mutex mutex_;  // one call at a time on the hidapi device
    std::unique_ptr<HidApiDevice> device_;
    bool gone_ = false;
};

}  // namespace korvo_hid

#endif

/*
 * Fits a UhidDevice to the ReaderDevice interface. Plug creates the kernel device and wraps it;
 * from then on HandleEvents turns uhid events into the started flag and the two DeviceEvents
 * callbacks, while input reports go straight through.
 */
#include "uhid_backend.h"

#include <algorithm>

#include "uhid_device.h"

namespace tlx8_virtual {
namespace {

// SendInput writes at once and queues nothing, so the inherited WantsToWrite, which returns false,
// fits.
class UhidReaderDevice : public ReaderDevice {
public:
    explicit UhidReaderDevice(std::unique_ptr<UhidDevice> device) : device_(std::move(device)) {}

    int fd() const override { return device_->fd(); }
    bool Started() const override { return started_; }
    bool SendInput(const Report& report) override { return device_->SendInput(report); }

    void HandleEvents(const DeviceEvents& events) override {
        uhid_event received;
        // Reads until nothing is left. This relies on the descriptor being non-blocking; otherwise
        // the last read would hang the loop.
        while (device_->ReadEvent(received)) {
            switch (received.type) {
                case UHID_START: started_ = true; break;
                case UHID_STOP: started_ = false; break;
                case UHID_OPEN: events.note("opened"); break;
                case UHID_CLOSE: events.note("closed"); break;
                case UHID_OUTPUT: {
                    const uhid_output_req& output = received.u.output;
                    // The size is limited to the array, so the callback never gets a length beyond
                    // the event's own data.
                    events.output(output.data, std::min<size_t>(output.size, sizeof output.data));
                    break;
                }
                case UHID_GET_REPORT:
                // These requests need a reply even when refused, or the asking process waits until
                // the kernel times out.
                case UHID_SET_REPORT: device_->RefuseReport(received); break;
                default: break;
            }
        }
    }

private:
    std::unique_ptr<UhidDevice> device_;
    bool started_ = false;  // the kernel's HID driver has started the device
};

}  // namespace

bool UhidBackend::Usable(std::string& error) const { return UhidDevice::CanOpen(uhidPath_, error); }

std::unique_ptr<ReaderDevice> UhidBackend::Plug(const ReaderDescription& description, std::string& error) {
    std::unique_ptr<UhidDevice> device = UhidDevice::Create(uhidPath_, description, error);
    if (!device) return nullptr;
    return std::make_unique<UhidReaderDevice>(std::move(device));
}

}  // namespace tlx8_virtual

// The seven operations of the HID layer, on top of whichever backend this build has.
#include <exception>
#include <memory>
#include <vector>

#include "backend.h"
#include "device_selection.h"
#include "handle_table.h"
#include "hid/KorvoUsbHid.h"
#include "text_copy.h"

namespace korvo_hid {
namespace {

HandleTable& OpenDevices() {
    static HandleTable table;
    return table;
}

// Nothing may escape through the C boundary: an exception (out of memory,
// a failing system call in the standard library) becomes a plain failure.
template <typename Body>
HidStatus Guarded(Body body) {
    try {
        return body();
    } catch (...) {
        return KORVO_HID_FAILED;
    }
}

std::vector<DeviceInfo> Selection(uint16_t familyId, uint16_t modelId) {
    return SelectDevices(TheBackend().Enumerate(familyId), familyId, modelId);
}

// Looks up the device at `index` of the selection; false when there is none.
bool DeviceAt(int64_t index, uint16_t familyId, uint16_t modelId, DeviceInfo& device) {
    std::vector<DeviceInfo> devices = Selection(familyId, modelId);
    if (index < 0 || static_cast<uint64_t>(index) >= devices.size()) return false;
    device = std::move(devices[static_cast<size_t>(index)]);
    return true;
}

template <typename Field>
HidStatus DeviceText(int32_t index, uint16_t familyId, uint16_t modelId, char* text, uint32_t capacity,
                     Field field) {
    if (text == nullptr || capacity == 0) return KORVO_HID_INVALID_ARGUMENT;
    return Guarded([&]() -> HidStatus {
        DeviceInfo device;
        if (!DeviceAt(index, familyId, modelId, device)) return KORVO_HID_NO_DEVICE;
        return CopyText(device.*field, text, capacity);
    });
}

// Reports are numbered with one byte; 0 is the unnumbered report.
constexpr uint32_t kMaxReportId = 0xFF;

}  // namespace
}  // namespace korvo_hid

using korvo_hid::DeviceInfo;

extern "C" {

int32_t KORVO_HID_CALL GetHidUsbDeviceCount(uint16_t familyId, uint16_t modelId) {
    try {
        return static_cast<int32_t>(korvo_hid::Selection(familyId, modelId).size());
    } catch (...) {
        return 0;
    }
}

HidStatus KORVO_HID_CALL GetHidUsbDeviceSerialNumber(int32_t index, uint16_t familyId, uint16_t modelId,
                                                     char* text, uint32_t capacity) {
    return korvo_hid::DeviceText(index, familyId, modelId, text, capacity, &DeviceInfo::serialNumber);
}

HidStatus KORVO_HID_CALL GetHidUsbDeviceProduct(int32_t index, uint16_t familyId, uint16_t modelId,
                                                char* text, uint32_t capacity) {
    return korvo_hid::DeviceText(index, familyId, modelId, text, capacity, &DeviceInfo::product);
}

HidStatus KORVO_HID_CALL HidUsbOpenDevice(uint32_t* device, uint32_t flags, uint16_t familyId,
                                          uint16_t modelId, uint32_t index) {
    if (device == nullptr || flags != 0) return KORVO_HID_INVALID_ARGUMENT;
    return korvo_hid::Guarded([&]() -> HidStatus {
        DeviceInfo info;
        if (!korvo_hid::DeviceAt(index, familyId, modelId, info)) return KORVO_HID_NO_DEVICE;
        std::unique_ptr<korvo_hid::Connection> connection;
        const HidStatus opened = korvo_hid::TheBackend().Open(info, connection);
        if (opened != KORVO_HID_OK) return opened;
        if (!connection) return KORVO_HID_FAILED;
        std::shared_ptr<korvo_hid::Connection> shared(std::move(connection));
        uint32_t handle = 0;
        const HidStatus added = korvo_hid::OpenDevices().Add(shared, handle);
        if (added != KORVO_HID_OK) {
            shared->Close();
            return added;
        }
        *device = handle;
        return KORVO_HID_OK;
    });
}

HidStatus KORVO_HID_CALL HidUsbCloseDevice(uint32_t device) {
    return korvo_hid::Guarded([&]() -> HidStatus {
        const std::shared_ptr<korvo_hid::Connection> connection = korvo_hid::OpenDevices().Remove(device);
        if (!connection) return KORVO_HID_NOT_OPEN;
        connection->Close();
        return KORVO_HID_OK;
    });
}

HidStatus KORVO_HID_CALL HidUsbWrite(uint32_t device, const uint8_t* report, uint32_t length,
                                     uint32_t reportId, int32_t* count, uint32_t timeoutMs) {
    int32_t sent = 0;
    const HidStatus status = korvo_hid::Guarded([&]() -> HidStatus {
        if (report == nullptr || length == 0 || length > korvo_hid::kMaxReportLength ||
            reportId > korvo_hid::kMaxReportId) {
            return KORVO_HID_INVALID_ARGUMENT;
        }
        const std::shared_ptr<korvo_hid::Connection> connection = korvo_hid::OpenDevices().Find(device);
        if (!connection) return KORVO_HID_NOT_OPEN;
        return connection->Write(report, length, static_cast<uint8_t>(reportId), timeoutMs, sent);
    });
    if (count != nullptr) *count = sent;
    return status;
}

HidStatus KORVO_HID_CALL HidUsbRead(uint32_t device, uint8_t* buffer, uint32_t length, uint32_t reportId,
                                    int32_t* count, uint32_t timeoutMs) {
    int32_t received = 0;
    const HidStatus status = korvo_hid::Guarded([&]() -> HidStatus {
        if ((buffer == nullptr && length > 0) || reportId > korvo_hid::kMaxReportId) {
            return KORVO_HID_INVALID_ARGUMENT;
        }
        const std::shared_ptr<korvo_hid::Connection> connection = korvo_hid::OpenDevices().Find(device);
        if (!connection) return KORVO_HID_NOT_OPEN;
        return connection->Read(buffer, length, timeoutMs, received);
    });
    if (count != nullptr) *count = received;
    return status;
}

}  // extern "C"

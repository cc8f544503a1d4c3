// The seven operations of the HID layer, on top of whichever backend this build has.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "backend.h"
#include "device_list.h"
#include "device_selection.h"
#include "handle_table.h"
#include "hid/KorvoUsbHid.h"
#include "text_copy.h"

namespace korvo_hid {
namespace {

// Built on the first call and shared by open, close, write and read, so a handle from one thread
// is valid on the others.
HandleTable& OpenDevices() {
    static HandleTable table;
    return table;
}

// Built on first use, inside the caller's exception handling: if TheBackend() throws, that call
// fails and the next one tries again.
DeviceList& AttachedDevices() {
    static DeviceList list(TheBackend());
    return list;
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

HidStatus DeviceText(int32_t index, uint16_t familyId, uint16_t modelId, char* text, uint32_t capacity,
                     std::wstring DeviceInfo::*field) {
    // Checked before the list is asked, so a bad call causes no walk of the bus. A negative index
    // passes here and ends as KORVO_HID_NO_DEVICE in the lookup.
    if (text == nullptr || capacity == 0) return KORVO_HID_INVALID_ARGUMENT;
    return Guarded([&] { return AttachedDevices().CopyDeviceText(index, familyId, modelId, field, text, capacity); });
}

// Opens the device at `index` of the selection, and makes sure that what its
// path reached is still that device: a device unplugged since the list was
// made may have left its path to another one.
HidStatus OpenListed(uint16_t familyId, uint16_t modelId, uint32_t index, std::shared_ptr<Connection>& shared) {
    DeviceInfo listed;
    // Find() fills a copy and releases the list's lock, so a slow open does not hold up other
    // queries. The index arrives unsigned and is widened to 64 bits, so 0xFFFFFFFF is a position
    // beyond the list and not -1.
    if (!AttachedDevices().Find(index, familyId, modelId, listed)) return KORVO_HID_NO_DEVICE;
    std::unique_ptr<Connection> connection;
    DeviceIdentity opened;
    const HidStatus status = TheBackend().Open(listed, connection, opened);
    if (status != KORVO_HID_OK) return status;
    if (!connection) return KORVO_HID_FAILED;
    if (!SameDevice(listed, opened)) {
        connection->Close();
        // Forces a new walk on the next query even if the monitor reports no change; otherwise the
        // same outdated entry could be served again.
        AttachedDevices().MarkStale();
        return KORVO_HID_NO_DEVICE;
    }
    shared = std::move(connection);
    return KORVO_HID_OK;
}

// Reports are numbered with one byte; 0 is the unnumbered report.
constexpr uint32_t kMaxReportId = 0xFF;

}  // namespace
}  // namespace korvo_hid

using korvo_hid::DeviceInfo;

extern "C" {

int32_t KORVO_HID_CALL GetHidUsbDeviceCount(uint16_t familyId, uint16_t modelId) {
    try {
        const size_t count = korvo_hid::AttachedDevices().Count(familyId, modelId);
        // Clamped so that a huge count cannot turn negative in the signed result. There is no
        // status to return here, so a failed walk also reads as 0 devices.
        return static_cast<int32_t>(std::min<size_t>(count, INT32_MAX));
    } catch (...) {
        return 0;
    }
}

HidStatus KORVO_HID_CALL GetHidUsbDeviceSerialNumber(int32_t index, uint16_t familyId, uint16_t modelId, char* text,
                                                     uint32_t capacity) {
    return korvo_hid::DeviceText(index, familyId, modelId, text, capacity, &DeviceInfo::serialNumber);
}

HidStatus KORVO_HID_CALL GetHidUsbDeviceProduct(int32_t index, uint16_t familyId, uint16_t modelId, char* text,
                                                uint32_t capacity) {
    return korvo_hid::DeviceText(index, familyId, modelId, text, capacity, &DeviceInfo::product);
}

HidStatus KORVO_HID_CALL HidUsbOpenDevice(uint32_t* device, uint32_t flags, uint16_t familyId, uint16_t modelId,
                                          uint32_t index) {
    if (device == nullptr || flags != 0) return KORVO_HID_INVALID_ARGUMENT;
    return korvo_hid::Guarded([&]() -> HidStatus {
        std::shared_ptr<korvo_hid::Connection> connection;
        const HidStatus opened = korvo_hid::OpenListed(familyId, modelId, index, connection);
        if (opened != KORVO_HID_OK) return opened;
        uint32_t handle = 0;
        // Passed as a copy, so that the connection is still at hand to be closed when the table is
        // full. Room is looked for only after the device has been opened, and `*device` is written
        // only on success.
        const HidStatus added = korvo_hid::OpenDevices().Add(connection, handle);
        if (added != KORVO_HID_OK) {
            connection->Close();
            return added;
        }
        *device = handle;
        return KORVO_HID_OK;
    });
}

HidStatus KORVO_HID_CALL HidUsbCloseDevice(uint32_t device) {
    return korvo_hid::Guarded([&]() -> HidStatus {
        // Taken out of the table before it is closed: of two closes at once only one gets the
        // connection, the other answers KORVO_HID_NOT_OPEN, and no new write or read can find it.
        // Calls already holding a reference keep the object alive until they return.
        const std::shared_ptr<korvo_hid::Connection> connection = korvo_hid::OpenDevices().Remove(device);
        if (!connection) return KORVO_HID_NOT_OPEN;
        connection->Close();
        return KORVO_HID_OK;
    });
}

HidStatus KORVO_HID_CALL HidUsbWrite(uint32_t device, const uint8_t* report, uint32_t length, uint32_t reportId,
                                     int32_t* count, uint32_t timeoutMs) {
    // Lives outside the guarded body so that `count` is stored on every outcome, 0 when the
    // arguments or the handle are refused.
    int32_t sent = 0;
    const HidStatus status = korvo_hid::Guarded([&]() -> HidStatus {
        // The report id is checked before it is narrowed to a byte: 0x100 would otherwise go out
        // as 0, the unnumbered report.
        if (report == nullptr || length == 0 || length > tlx8::REPORT_SIZE || reportId > korvo_hid::kMaxReportId) {
            return KORVO_HID_INVALID_ARGUMENT;
        }
        // The table is locked only for the lookup, so a write waiting for its timeout does not
        // block calls on other devices or a close of this one.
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
        // Unlike a write, a read has no upper limit on `length`, and a null buffer is accepted
        // when `length` is 0. The report id is only checked for range; it is not passed on to the
        // connection.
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

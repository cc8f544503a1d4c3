/*
 * Turns hidapi's linked list into records of its own and opens a listed device by its path. A
 * successful open reports the identity the opened node gives, not the listed one, and passes the
 * node on to a connection. A failed open asks the node's state for its status.
 */
#include "hidapi_backend.h"

#include <atomic>

#include "hidapi_connection.h"
#include "node_state_after_failure.h"

namespace korvo_hid {
namespace {

std::wstring TextOrEmpty(const wchar_t* text) { return text != nullptr ? std::wstring(text) : std::wstring(); }

}  // namespace

std::unique_ptr<DeviceMonitor> HidapiBackend::WatchDevices() { return api_.WatchDevices(); }

std::vector<DeviceInfo> HidapiBackend::Enumerate(uint16_t vendorId) {
    const auto release = [this](hid_device_info* list) { api_.FreeEnumeration(list); };
    // Hands the list back on every way out, even when building a record throws. The records copy
    // its strings, so they outlive it.
    const std::unique_ptr<hid_device_info, decltype(release)> list(api_.Enumerate(vendorId), release);

    std::vector<DeviceInfo> devices;
    for (const hid_device_info* entry = list.get(); entry != nullptr; entry = entry->next) {
        if (entry->path == nullptr) continue;
        DeviceInfo device;
        device.path = entry->path;
        device.vendorId = entry->vendor_id;
        device.productId = entry->product_id;
        device.serialNumber = TextOrEmpty(entry->serial_number);
        device.product = TextOrEmpty(entry->product_string);
        devices.push_back(std::move(device));
    }
    return devices;
}

HidStatus HidapiBackend::OpenFailure(const std::string& path) {
    // Nothing cuts this wait short: a failed open whose node stays present blocks for about 250 ms
    // before it gives KORVO_HID_FAILED.
    const std::atomic<bool> never{false};
    switch (NodeStateAfterFailure(api_, path, never)) {
        case NodeState::Missing: return KORVO_HID_NO_DEVICE;
        case NodeState::AccessDenied: return KORVO_HID_ACCESS_DENIED;
        case NodeState::Present: return KORVO_HID_FAILED;
    }
    return KORVO_HID_FAILED;
}

HidStatus HidapiBackend::Open(const DeviceInfo& device, std::unique_ptr<Connection>& connection,
                              DeviceIdentity& opened) {
    std::unique_ptr<HidApiDevice> node = api_.OpenPath(device.path);
    if (!node) return OpenFailure(device.path);
    const hid_device_info* info = node->Info();
    if (info == nullptr) return KORVO_HID_NO_DEVICE;
    // Read before the move below: info belongs to the node, which the connection then owns.
    opened = DeviceIdentity{info->vendor_id, info->product_id, TextOrEmpty(info->serial_number)};
    connection = std::make_unique<HidapiConnection>(api_, device.path, std::move(node));
    return KORVO_HID_OK;
}

}  // namespace korvo_hid

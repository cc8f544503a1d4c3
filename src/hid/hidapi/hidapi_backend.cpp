#include "hidapi_backend.h"

#include "hidapi_connection.h"

namespace korvo_hid {
namespace {

std::wstring TextOrEmpty(const wchar_t* text) { return text != nullptr ? std::wstring(text) : std::wstring(); }

}  // namespace

std::vector<DeviceInfo> HidapiBackend::Enumerate(uint16_t vendorId) {
    const auto release = [this](hid_device_info* list) { api_.FreeEnumeration(list); };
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

HidStatus HidapiBackend::Open(const DeviceInfo& device, std::unique_ptr<Connection>& connection) {
    std::unique_ptr<HidApiDevice> opened = api_.OpenPath(device.path);
    if (!opened) {
        switch (api_.Probe(device.path)) {
            case NodeState::Missing: return KORVO_HID_NO_DEVICE;
            case NodeState::AccessDenied: return KORVO_HID_ACCESS_DENIED;
            case NodeState::Present: return KORVO_HID_FAILED;
        }
        return KORVO_HID_FAILED;
    }
    connection = std::make_unique<HidapiConnection>(api_, device.path, std::move(opened));
    return KORVO_HID_OK;
}

}  // namespace korvo_hid

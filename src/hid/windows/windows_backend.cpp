/*
 * Lists a vendor's HID interfaces and opens one of them as a connection. Enumerate opens each
 * present path for queries only, reads its identity and lets the handle go, keeping just the path
 * as UTF-8. Open converts that path back, opens it for reports and reads the identity again, since
 * the device at the path may have changed meanwhile. The WinHidApi is borrowed and must outlive
 * the backend.
 */
#include "windows_backend.h"

#include "device_paths.h"
#include "interface_monitor.h"
#include "windows_connection.h"

namespace korvo_hid {
namespace {

// The vendor, product and texts of an open interface; false when it gives no attributes.
bool ReadIdentity(WinHidFile& file, DeviceInfo& device) {
    HIDD_ATTRIBUTES attributes{};
    if (!file.GetAttributes(attributes)) return false;
    device.vendorId = attributes.VendorID;
    device.productId = attributes.ProductID;
    // A missing text is no failure; clearing drops whatever the call may have left.
    if (!file.GetSerialNumber(device.serialNumber)) device.serialNumber.clear();
    if (!file.GetProduct(device.product)) device.product.clear();
    return true;
}

// Goes from the surest evidence to the weakest: an error that means gone, then a refused access,
// and only for other errors a new walk of the interface list.
HidStatus OpenFailure(WinHidApi& api, const std::wstring& path, DWORD error) {
    if (IsGoneError(error)) return KORVO_HID_NO_DEVICE;
    if (error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION) return KORVO_HID_ACCESS_DENIED;
    return IsListed(api, path) ? KORVO_HID_FAILED : KORVO_HID_NO_DEVICE;
}

}  // namespace

std::unique_ptr<DeviceMonitor> WindowsBackend::WatchDevices() { return std::make_unique<InterfaceMonitor>(api_); }

std::vector<DeviceInfo> WindowsBackend::Enumerate(uint16_t vendorId) {
    std::vector<DeviceInfo> devices;
    for (const std::wstring& path : api_.InterfacePaths()) {
        DWORD error = ERROR_SUCCESS;
        const std::unique_ptr<WinHidFile> file = api_.Open(path, FileAccess::Query, error);
        if (!file) continue;
        DeviceInfo device;
        // Other vendors' interfaces are dropped here, as are those that give no attributes.
        if (!ReadIdentity(*file, device) || device.vendorId != vendorId) continue;
        device.path = PathUtf8(path);
        devices.push_back(std::move(device));
    }
    return devices;
}

HidStatus WindowsBackend::Open(const DeviceInfo& device, std::unique_ptr<Connection>& connection,
                               DeviceIdentity& opened) {
    const std::wstring path = PathUtf16(device.path);
    DWORD error = ERROR_SUCCESS;
    std::unique_ptr<WinHidFile> file = api_.Open(path, FileAccess::ReadWrite, error);
    if (!file) return OpenFailure(api_, path, error);

    // Attributes read at listing but not now: the device has gone since.
    DeviceInfo reached;
    if (!ReadIdentity(*file, reached)) return KORVO_HID_NO_DEVICE;

    HIDP_CAPS caps{};
    if (!file->GetCaps(caps)) return KORVO_HID_FAILED;
    // Both lengths include the report-id byte. The limit matters because the connection moves
    // reports through fixed buffers of kMaxTransfer bytes.
    if (caps.InputReportByteLength > WindowsConnection::kMaxTransfer ||
        caps.OutputReportByteLength > WindowsConnection::kMaxTransfer) {
        return KORVO_HID_FAILED;
    }
    auto opening = std::make_unique<WindowsConnection>(api_, path, std::move(file), caps);
    if (!opening->Usable()) return KORVO_HID_FAILED;
    // The outputs are set only after every check has passed, so a failed open leaves `connection`
    // and `opened` as they were.
    opened = DeviceIdentity{reached.vendorId, reached.productId, reached.serialNumber};
    connection = std::move(opening);
    return KORVO_HID_OK;
}

}  // namespace korvo_hid

/*
 * Looks through the hidraw devices that libudev lists for the one whose HID parent carries the
 * description's serial number and ids, and returns its node. A libudev failure gives the same
 * empty result as a node that is not there yet, so a caller cannot tell them apart.
 */
#include "hidraw_node.h"

#include <libudev.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

namespace tlx8_virtual {
namespace {

// One deleter with an overload per libudev type, so that every return path below drops its
// references.
struct UdevRelease {
    void operator()(udev* context) const { udev_unref(context); }
    void operator()(udev_enumerate* enumeration) const { udev_enumerate_unref(enumeration); }
    void operator()(udev_device* device) const { udev_device_unref(device); }
};
template <typename T>
using UdevPtr = std::unique_ptr<T, UdevRelease>;

// HID_ID as the kernel writes it in the HID device's uevent.
std::string HidId(const ReaderDescription& description) {
    constexpr unsigned kBusUsb = 0x03;
    char text[32];
    // The ids are compared as text, so padding and upper case matter: vendor 0x23e7 and product
    // 0x0008 give "0003:000023E7:00000008", 22 characters.
    std::snprintf(text, sizeof text, "%04X:%08X:%08X", kBusUsb, description.vendorId, description.productId);
    return text;
}

// A property that the device lacks counts as no match, even against an empty value.
bool PropertyIs(udev_device* device, const char* name, const std::string& value) {
    const char* actual = udev_device_get_property_value(device, name);
    return actual != nullptr && value == actual;
}

}  // namespace

std::string FindHidrawNode(const ReaderDescription& description) {
    const UdevPtr<udev> context(udev_new());
    if (!context) return "";
    const UdevPtr<udev_enumerate> enumeration(udev_enumerate_new(context.get()));
    if (!enumeration || udev_enumerate_add_match_subsystem(enumeration.get(), "hidraw") < 0 ||
        udev_enumerate_scan_devices(enumeration.get()) < 0) {
        return "";
    }
    const std::string hidId = HidId(description);
    udev_list_entry* entry = nullptr;
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumeration.get())) {
        const UdevPtr<udev_device> hidraw(udev_device_new_from_syspath(context.get(), udev_list_entry_get_name(entry)));
        if (!hidraw) continue;
        // Owned by `hidraw`.
        udev_device* hid = udev_device_get_parent_with_subsystem_devtype(hidraw.get(), "hid", nullptr);
        // These properties are read from the HID parent, not from the hidraw device itself. Both
        // must match, so a device with the same serial number but other ids is passed over.
        if (hid == nullptr || !PropertyIs(hid, "HID_UNIQ", description.serialNumber) ||
            !PropertyIs(hid, "HID_ID", hidId)) {
            continue;
        }
        const char* node = udev_device_get_devnode(hidraw.get());
        // A device can be listed in sysfs while its node is missing from /dev, so the file itself
        // is checked too.
        if (node != nullptr && ::access(node, F_OK) == 0) return node;
    }
    return "";
}

}  // namespace tlx8_virtual

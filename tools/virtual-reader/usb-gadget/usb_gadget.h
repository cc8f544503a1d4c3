// One reader as a USB gadget through configfs (libcomposite): a device of the
// reader's vendor and product ids with its serial number and product text as
// USB strings and one HID function with the reader's report descriptor,
// bound to a USB device controller (UDC). It is plugged into the host on
// the other side of that controller while this object exists.
#ifndef TLX8_VIRTUAL_USB_GADGET_H
#define TLX8_VIRTUAL_USB_GADGET_H

#include <memory>
#include <string>

#include "reader_description.h"

namespace tlx8_virtual {

// Where configfs keeps the gadgets, and where the kernel lists its UDCs.
constexpr const char* kDefaultGadgetFolder = "/sys/kernel/config/usb_gadget";
constexpr const char* kUdcFolder = "/sys/class/udc";

class UsbGadget {
public:
    // Makes the gadget `name` under `gadgets` and binds it to `udc`. Null,
    // with a one-line `error`, when that fails; nothing is left behind.
    static std::unique_ptr<UsbGadget> Create(const std::string& gadgets, const std::string& name,
                                             const std::string& udc, const ReaderDescription& description,
                                             std::string& error);
    // Unbinds the UDC (the host sees the device go) and removes the gadget.
    ~UsbGadget();
    UsbGadget(const UsbGadget&) = delete;
    UsbGadget& operator=(const UsbGadget&) = delete;

    // The gadget side's character device of the HID function (/dev/hidgN),
    // empty when the kernel has not made it.
    std::string HidgNode() const;

private:
    explicit UsbGadget(std::string path) : path_(std::move(path)) {}
    // Removes what has been made, last first.
    void Remove();

    std::string path_;
    bool bound_ = false;
    // How far Create came, for Remove.
    int made_ = 0;
};

}  // namespace tlx8_virtual

#endif

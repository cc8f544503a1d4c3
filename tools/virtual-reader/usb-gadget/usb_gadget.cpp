/*
 * Builds a USB gadget as a tree of configfs folders, attributes and one link, and takes it down
 * again. Create records each finished folder or link in made_, so that an early return destroys
 * the half-built object and its destructor undoes just those steps. Binding to the controller
 * comes last, because it shows the device to the host, which must find it complete. Once it is
 * bound, HidgNode finds the character device that carries the reports.
 */
#include "usb_gadget.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "report_descriptor.h"
#include "sysfs_files.h"

namespace tlx8_virtual {
namespace {

// The folders and the link that make up a gadget, in the order made.
constexpr const char* kStrings = "/strings/0x409";
constexpr const char* kFunction = "/functions/hid.reader";
constexpr const char* kConfig = "/configs/c.1";
constexpr const char* kLink = "/configs/c.1/hid.reader";
// usb_f_hid's /dev/hidgN numbers (HIDG_MINORS).
constexpr int kMostHidGadgets = 4;
// The order is a rule: Remove compares made_ with >=, so each value must imply that the steps
// before it are done too.
enum Made { kNothing, kGadget, kGadgetStrings, kFunctionMade, kConfigMade, kLinked };

std::string Hex(uint16_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%04x", value);
    return text;
}

}  // namespace

std::unique_ptr<UsbGadget> UsbGadget::Create(const std::string& gadgets, const std::string& name,
                                             const std::string& udc, const ReaderDescription& description,
                                             std::string& error) {
    // From here on, each return of null destroys this object and so runs Remove.
    std::unique_ptr<UsbGadget> gadget(new UsbGadget(gadgets + "/" + name));
    const std::string& path = gadget->path_;
    const std::string reader = "reader " + description.serialNumber + ": ";
    const auto failed = [&](const std::string& what, int cause) {
        error = reader + what + ": " + std::strerror(cause);
        return nullptr;
    };

    // When the name already exists, mkdir fails while made_ is still kNothing, so the folder that
    // was there is left alone.
    if (::mkdir(path.c_str(), 0755) != 0) {
        const int cause = errno;
        if (cause == EACCES || cause == EPERM) {
            error = "no permission to make a USB gadget in " + gadgets + ": run tlx8-virtual as root (sudo)";
            return nullptr;
        }
        return failed("cannot make the gadget " + path, cause);
    }
    gadget->made_ = kGadget;
    const struct {
        const char* file;
        std::string value;
    } device[] = {
        {"/idVendor", Hex(description.vendorId)},
        {"/idProduct", Hex(description.productId)},
        {"/bcdDevice", "0x0000"},
        {"/bcdUSB", "0x0200"},
    };
    for (const auto& attribute : device) {
        if (const int cause = WriteAttribute(path + attribute.file, attribute.value)) {
            // The + 1 skips the slash: "/idVendor" is shown as "idVendor".
            return failed(std::string("cannot write ") + (attribute.file + 1), cause);
        }
    }

    if (::mkdir((path + kStrings).c_str(), 0755) != 0) return failed("cannot make the gadget's strings", errno);
    gadget->made_ = kGadgetStrings;
    if (const int cause = WriteAttribute(path + kStrings + "/serialnumber", description.serialNumber)) {
        return failed("cannot write the serial number", cause);
    }
    // An empty product text is no string descriptor at all.
    if (const int cause =
            description.product.empty() ? 0 : WriteAttribute(path + kStrings + "/product", description.product)) {
        return failed("cannot write the product text", cause);
    }

    // Making this folder is what asks the kernel for a HID function, so a lack of the module or of
    // free minors shows up as mkdir's errno.
    if (::mkdir((path + kFunction).c_str(), 0755) != 0) {
        const int cause = errno;
        if (cause == ENOENT || cause == EINVAL) {
            error = reader +
                    "the kernel has no HID gadget function: load its usb_f_hid module (sudo modprobe "
                    "usb_f_hid)";
            return nullptr;
        }
        if (cause == ENODEV) {
            error = reader + "the kernel's usb_f_hid takes " + std::to_string(kMostHidGadgets) +
                    " HID gadgets at once, and has them all";
            return nullptr;
        }
        return failed("cannot make the HID function", cause);
    }
    gadget->made_ = kFunctionMade;
    const std::vector<uint8_t>& descriptor = ReportDescriptor();
    // These are set before the function is linked into the configuration, since usb_f_hid answers
    // later changes with EBUSY. The descriptor is binary: building the string from iterators keeps
    // its zero bytes.
    const struct {
        const char* file;
        std::string value;
    } function[] = {
        {"/protocol", "0"},
        {"/subclass", "0"},
        {"/report_length", std::to_string(tlx8::REPORT_SIZE)},
        {"/report_desc", std::string(descriptor.begin(), descriptor.end())},
    };
    for (const auto& attribute : function) {
        if (const int cause = WriteAttribute(path + kFunction + attribute.file, attribute.value)) {
            return failed(std::string("cannot write the HID function's ") + (attribute.file + 1), cause);
        }
    }

    if (::mkdir((path + kConfig).c_str(), 0755) != 0) return failed("cannot make the configuration", errno);
    gadget->made_ = kConfigMade;
    if (::symlink((path + kFunction).c_str(), (path + kLink).c_str()) != 0) {
        return failed("cannot put the HID function into the configuration", errno);
    }
    gadget->made_ = kLinked;

    if (const int cause = WriteAttribute(path + "/UDC", udc)) {
        if (cause == EBUSY) {
            error = reader + "the USB device controller " + udc + " is taken by another gadget";
            return nullptr;
        }
        return failed("cannot bind the gadget to the USB device controller " + udc, cause);
    }
    gadget->bound_ = true;
    return gadget;
}

UsbGadget::~UsbGadget() { Remove(); }

void UsbGadget::Remove() {
    // A lone newline counts as an empty controller name, which unbinds; an empty string would be a
    // write of no bytes and change nothing.
    if (bound_) WriteAttribute(path_ + "/UDC", "\n");
    bound_ = false;
    // The link goes first because configfs refuses to remove a function or configuration that it
    // still ties together. Attribute files need no deleting, as they vanish with their folder.
    if (made_ >= kLinked) ::unlink((path_ + kLink).c_str());
    if (made_ >= kConfigMade) ::rmdir((path_ + kConfig).c_str());
    if (made_ >= kFunctionMade) ::rmdir((path_ + kFunction).c_str());
    if (made_ >= kGadgetStrings) ::rmdir((path_ + kStrings).c_str());
    if (made_ >= kGadget) ::rmdir(path_.c_str());
    made_ = kNothing;
}

std::string UsbGadget::HidgNode() const {
    // The function's "dev" is the major:minor of its /dev/hidgN.
    const std::string number = ReadAttribute(path_ + kFunction + "/dev");
    // Without this check, an empty number would equal that of a class entry whose own "dev" cannot
    // be read.
    if (number.empty()) return "";
    for (const std::string& name : FolderNames("/sys/class/hidg")) {
        // Numbers are compared because the function's folder does not carry the node's name: if
        // both files say 236:1 and the entry is hidg1, the result is /dev/hidg1.
        if (ReadAttribute("/sys/class/hidg/" + name + "/dev") == number) {
            const std::string node = "/dev/" + name;
            // The class entry can show before the node in /dev does; empty then means that the
            // caller may ask again.
            return Exists(node) ? node : "";
        }
    }
    return "";
}

}  // namespace tlx8_virtual

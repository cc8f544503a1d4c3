// Virtual readers as USB gadgets: each reader is a gadget of its own, bound
// to a USB device controller (UDC) of its own. With dummy_hcd the host is
// the same machine; on a board with a device-side port (dwc2) it is the
// computer at the other end of the cable.
#ifndef TLX8_VIRTUAL_GADGET_BACKEND_H
#define TLX8_VIRTUAL_GADGET_BACKEND_H

#include <string>

#include "reader_device.h"

namespace tlx8_virtual {

class GadgetBackend : public ReaderBackend {
public:
    // `udc`: the controller to use, empty for the first free one. `gadgets`:
    // configfs's usb_gadget folder.
    GadgetBackend(std::string udc, std::string gadgets);
    bool Usable(std::string& error) const override;
    std::unique_ptr<ReaderDevice> Plug(const ReaderDescription& description, std::string& error) override;

private:
    // The controller for the next reader, or empty with `error`.
    std::string FreeUdc(std::string& error) const;

    std::string udc_;
    std::string gadgets_;
    unsigned plugs_ = 0;  // names the gadgets of this process apart
};

}  // namespace tlx8_virtual

#endif

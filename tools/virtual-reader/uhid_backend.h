// Virtual readers through the kernel's uhid driver.
#ifndef TLX8_VIRTUAL_UHID_BACKEND_H
#define TLX8_VIRTUAL_UHID_BACKEND_H

#include <string>

#include "reader_device.h"

namespace tlx8_virtual {

// Keeps only the node's path. Usable and Plug each open it anew, so every reader has a descriptor
// of its own and its device ends separately.
class UhidBackend : public ReaderBackend {
public:
    explicit UhidBackend(std::string uhidPath) : uhidPath_(std::move(uhidPath)) {}
    bool Usable(std::string& error) const override;
    std::unique_ptr<ReaderDevice> Plug(const ReaderDescription& description, std::string& error) override;

private:
    std::string uhidPath_;
};

}  // namespace tlx8_virtual

#endif

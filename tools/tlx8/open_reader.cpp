/*
 * Finds and opens a reader, and keeps track of who has to close it. Open resolves a serial number
 * to an index if one is given, opens that index and only then builds the object, so a new object
 * starts with an open device. The flag open_ carries the duty to close: a move hands it over,
 * Close clears it and the destructor acts on it. The context is kept by pointer and must outlive
 * the object.
 */
#include "open_reader.h"

#include "common/bytes_text.h"
#include "failure_report.h"
#include "tlx8.h"

namespace tlx8_tool {

std::optional<OpenReader> OpenReader::Open(const Context& context, const std::optional<std::string>& serialNumber,
                                           uint32_t index, int& exitCode) {
    uint32_t found = index;
    if (serialNumber) {
        int32_t looked = 0;
        const int32_t result = context.library.GetIndex(serialNumber->c_str(), &looked);
        if (result != TLX8_OK) {
            exitCode = ReportFailure(context, result, "serial number '" + PrintableText(*serialNumber, '?') + "'");
            return std::nullopt;
        }
        found = static_cast<uint32_t>(looked);
    }
    uint32_t device = 0;
    const int32_t opened = context.library.Open(&device, found);
    if (opened != TLX8_OK) {
        exitCode = ReportFailure(context, opened, "opening reader " + std::to_string(found));
        return std::nullopt;
    }
    return OpenReader(context, found, device);
}

OpenReader::OpenReader(OpenReader&& other) noexcept
    : context_(other.context_), index_(other.index_), device_(other.device_), open_(other.open_) {
    // Otherwise the moved-from object's destructor would close the device that the new object
    // still uses.
    other.open_ = false;
}

OpenReader::~OpenReader() {
    // A command that ends early has told its own failure; the close's is not told.
    if (open_) context_->library.Close(device_);
}

int OpenReader::Close() {
    // Cleared before the call, so that the destructor does not close a second time, even after a
    // failed close.
    open_ = false;
    const int32_t closed = context_->library.Close(device_);
    return closed == TLX8_OK ? 0 : ReportFailure(*context_, closed, "closing " + name());
}

}  // namespace tlx8_tool

// The reader a command names, by serial number or by index, found and
// opened, and closed again when it goes out of scope.
#ifndef TLX8_TOOL_OPEN_READER_H
#define TLX8_TOOL_OPEN_READER_H

#include <cstdint>
#include <optional>
#include <string>

#include "commands.h"

namespace tlx8_tool {

class OpenReader {
public:
    // Opens the reader with `serialNumber` when one is given (it may be
    // empty), the one at `index` otherwise. Empty, after the failure has
    // been reported, with the exit code in `exitCode`.
    static std::optional<OpenReader> Open(const Context& context, const std::optional<std::string>& serialNumber,
                                          uint32_t index, int& exitCode);

    OpenReader(OpenReader&& other) noexcept;
    OpenReader& operator=(OpenReader&&) = delete;
    OpenReader(const OpenReader&) = delete;
    OpenReader& operator=(const OpenReader&) = delete;
    ~OpenReader();

    uint32_t index() const { return index_; }
    uint32_t device() const { return device_; }
    // "reader N", as messages name it.
    std::string name() const { return "reader " + std::to_string(index_); }

    // Closes the reader now; the exit code, 0 or the failure's after it has
    // been reported.
    int Close();

private:
    OpenReader(const Context& context, uint32_t index, uint32_t device)
        : context_(&context), index_(index), device_(device) {}

    const Context* context_;
    uint32_t index_;
    uint32_t device_;
    bool open_ = true;
};

}  // namespace tlx8_tool

#endif

// Ownership of Windows kernel handles (files, events).
#ifndef KORVO_HID_WINDOWS_UNIQUE_HANDLE_H
#define KORVO_HID_WINDOWS_UNIQUE_HANDLE_H

#include <windows.h>

#include <memory>

namespace korvo_hid {

struct HandleCloser {
    void operator()(HANDLE handle) const {
        if (handle != nullptr && handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    }
};

// Closes its handle when it goes. CreateFile's INVALID_HANDLE_VALUE is to be
// stored as null, so that a failed create tests false.
using UniqueHandle = std::unique_ptr<void, HandleCloser>;

// A manual-reset event, not yet signalled; null when none could be made.
inline UniqueHandle MakeEvent() { return UniqueHandle(CreateEventW(nullptr, TRUE, FALSE, nullptr)); }

}  // namespace korvo_hid

#endif

// This build of the HID layer talks to real readers through the Windows HID API.
#include "windows_backend.h"

namespace korvo_hid {

Backend& TheBackend() {
    static WindowsBackend backend(RealWinHidApi());
    return backend;
}

}  // namespace korvo_hid

// This build of the HID layer talks to real readers through hidapi.
#include "hidapi_backend.h"

namespace korvo_hid {

Backend& TheBackend() {
    static HidapiBackend backend(RealHidApi());
    return backend;
}

}  // namespace korvo_hid

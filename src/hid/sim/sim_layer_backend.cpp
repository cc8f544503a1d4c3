// This build of the HID layer serves simulated readers.
#include "sim_backend.h"

namespace korvo_hid {

Backend& TheBackend() {
    static SimBackend backend;
    return backend;
}

}  // namespace korvo_hid

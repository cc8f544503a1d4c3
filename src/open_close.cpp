// Opening and closing readers.
#include "constants.h"
#include "result_code.h"
#include "tlx8.h"

extern "C" {

// Takes the index unsigned where tlx8GetIndex stores it signed; the walk counts up from 0, so the
// value converts unchanged.
int32_t TLX8_CALL tlx8Open(uint32_t* device, uint32_t deviceIndex) {
    return tlx8::TranslateHidStatus(HidUsbOpenDevice(device, 0, tlx8::DEVICE_FAMILY_ID, 0, deviceIndex));
}

int32_t TLX8_CALL tlx8Close(uint32_t device) { return tlx8::TranslateHidStatus(HidUsbCloseDevice(device)); }

}  // extern "C"

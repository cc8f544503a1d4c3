/*
 * Makes the same listing through the exports and through direct HID calls, so the two can be timed
 * against each other. With 64 readers and a first lookup that succeeds, each side makes 1 + 64 * 2
 * + 2 = 131 calls.
 */
#include "list_replay.h"

#include "constants.h"
#include "hid/KorvoUsbHid.h"
#include "hid_calls.h"
#include "tlx8.h"

namespace tlx8_bench {

int32_t ListThroughExports(uint16_t modelId) {
    int32_t count = 0;
    if (tlx8GetDeviceCount(&count, modelId) != TLX8_OK) return 0;
    bool attachmentKnown = false;
    for (int32_t index = 0; index < count; ++index) {
        // As tools/tlx8/list_command.cpp and reader_info.cpp make them.
        char serialNumber[TLX8_TEXT_LIMIT] = "";
        char product[TLX8_TEXT_LIMIT] = "";
        // A failure ends the listing, and index is then the number of rows completed.
        if (tlx8GetSerialNumber(index, modelId, serialNumber) != TLX8_OK) return index;
        if (tlx8GetDescriptionByIndex(index, modelId, product) != TLX8_OK) return index;
        if (attachmentKnown) continue;
        char port[TLX8_PORT_TEXT_SIZE] = "";
        const int32_t portFound = tlx8GetPort(serialNumber, port);
        int32_t deviceType = 0;
        // The device type is asked even when the port lookup failed; both must succeed before
        // later rows skip the lookups.
        attachmentKnown = tlx8GetDeviceType(serialNumber, &deviceType) == TLX8_OK && portFound == TLX8_OK;
    }
    return count;
}

int32_t ListThroughHidCalls(uint16_t modelId) {
    const int32_t count = GetHidUsbDeviceCount(tlx8::DEVICE_FAMILY_ID, modelId);
    for (int32_t index = 0; index < count; ++index) {
        char text[tlx8::TEXT_BUFFER_SIZE];
        if (GetHidUsbDeviceSerialNumber(index, tlx8::DEVICE_FAMILY_ID, modelId, text, tlx8::TEXT_BUFFER_SIZE) !=
            KORVO_HID_OK) {
            return index;
        }
        if (GetHidUsbDeviceProduct(index, tlx8::DEVICE_FAMILY_ID, modelId, text, tlx8::TEXT_BUFFER_SIZE) !=
            KORVO_HID_OK) {
            return index;
        }
        // The two lookups by serial number of the first row; with unique
        // serial numbers they find the reader at its own index.
        if (index == 0) {
            // Once for the port and once for the device type; at index 0 each is a single HID
            // call.
            SerialNumbersUpTo(index);
            SerialNumbersUpTo(index);
        }
    }
    return count;
}

}  // namespace tlx8_bench

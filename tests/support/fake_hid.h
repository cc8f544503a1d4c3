// A recording, scriptable stand-in for the HID layer, linked into the unit
// tests in place of libKorvoUsbHid. Every call is recorded with its
// arguments and the bytes it was handed; each test scripts the answers.
#ifndef TLX8_TESTS_FAKE_HID_H
#define TLX8_TESTS_FAKE_HID_H

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "hid/KorvoUsbHid.h"

namespace fake_hid {

enum class Op { Count, SerialNumber, Product, Open, Close, Write, Read };

struct Call {
    Op op = Op::Count;
    int32_t index = 0;  // text queries
    uint16_t familyId = 0;
    uint16_t modelId = 0;
    const void* buffer = nullptr;  // text, report or read buffer as handed over
    uint32_t capacity = 0;         // text capacity, or report/read length
    uint32_t* devicePtr = nullptr;
    uint32_t flags = 0;
    uint32_t openIndex = 0;
    uint32_t device = 0;
    uint32_t reportId = 0;
    int32_t* countPtr = nullptr;
    uint32_t timeoutMs = 0;
    std::vector<uint8_t> bytes;  // the report handed to a write
};

struct Script {
    int32_t deviceCount = 0;
    // Text queries: the device at position i has serialNumbers[i] and products[i];
    // indexes past the end answer pastEndStatus.
    std::vector<std::string> serialNumbers;
    std::vector<std::string> products;
    HidStatus pastEndStatus = KORVO_HID_NO_DEVICE;
    // Status for a given index instead of the device's text.
    std::map<int32_t, HidStatus> textStatus;
    // Fill the whole 126-byte text with this byte and no terminator.
    bool unterminatedTexts = false;
    char unterminatedFill = 'X';

    HidStatus openStatus = KORVO_HID_OK;
    uint32_t openedDevice = 7;
    HidStatus closeStatus = KORVO_HID_OK;

    HidStatus writeStatus = KORVO_HID_OK;
    int32_t writeCount = 65;

    HidStatus readStatus = KORVO_HID_OK;
    std::vector<uint8_t> readBytes;  // placed from the buffer's start, however long
    bool storeReadCount = true;
    int32_t readCount = 0;
};

// Clears the record and installs a script for the next calls.
void Reset(const Script& script = Script{});
const std::vector<Call>& Calls();
Script& CurrentScript();

}  // namespace fake_hid

#endif

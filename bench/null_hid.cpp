// The seven operations of the HID layer, answered from null_hid::Current().
#include "null_hid.h"

#include <cstdio>
#include <cstring>

namespace null_hid {
namespace {

// The longest serial number, NULL-0063, takes 9 characters and a terminator.
constexpr size_t kSerialSize = 16;
constexpr char kProduct[] = "Null reader";

struct SerialNumbers {
    char texts[kMaxReaders][kSerialSize];
    SerialNumbers() {
        for (int32_t i = 0; i < kMaxReaders; ++i)
            std::snprintf(texts[i], kSerialSize, "NULL-%04d", static_cast<int>(i));
    }
};

// The texts are formatted once, on the first call; later queries only copy them.
const SerialNumbers& Serials() {
    static const SerialNumbers serials;
    return serials;
}

// Cuts the text to fit and terminates it even when it reports BUFFER_TOO_SMALL: NULL-0003 into 8
// bytes gives NULL-00. A length equal to capacity is already too long, since the terminator needs
// a byte.
HidStatus CopyText(const char* source, char* text, uint32_t capacity) {
    if (text == nullptr || capacity == 0) return KORVO_HID_INVALID_ARGUMENT;
    const size_t length = std::strlen(source);
    const size_t copied = length < capacity ? length : capacity - 1;
    std::memcpy(text, source, copied);
    text[copied] = '\0';
    return copied < length ? KORVO_HID_BUFFER_TOO_SMALL : KORVO_HID_OK;
}

// Also guards the lookup in Serials(), which holds only as long as readers is at most kMaxReaders.
bool Listed(int32_t index) { return index >= 0 && index < Current().readers; }

}  // namespace

// One instance shared by all operations, without a lock; a change takes effect at the next call.
Settings& Current() {
    static Settings settings;
    return settings;
}

}  // namespace null_hid

using null_hid::Current;

extern "C" {

int32_t KORVO_HID_CALL GetHidUsbDeviceCount(uint16_t, uint16_t) { return Current().readers; }

HidStatus KORVO_HID_CALL GetHidUsbDeviceSerialNumber(int32_t index, uint16_t, uint16_t, char* text, uint32_t capacity) {
    // The configured failure comes before the index and argument checks, so it wins over them.
    if (Current().failure != KORVO_HID_OK) return Current().failure;
    if (!null_hid::Listed(index)) return KORVO_HID_NO_DEVICE;
    return null_hid::CopyText(null_hid::Serials().texts[index], text, capacity);
}

HidStatus KORVO_HID_CALL GetHidUsbDeviceProduct(int32_t index, uint16_t, uint16_t, char* text, uint32_t capacity) {
    if (Current().failure != KORVO_HID_OK) return Current().failure;
    if (!null_hid::Listed(index)) return KORVO_HID_NO_DEVICE;
    return null_hid::CopyText(null_hid::kProduct, text, capacity);
}

HidStatus KORVO_HID_CALL HidUsbOpenDevice(uint32_t* device, uint32_t, uint16_t, uint16_t, uint32_t index) {
    if (Current().failure != KORVO_HID_OK) return Current().failure;
    if (device == nullptr) return KORVO_HID_INVALID_ARGUMENT;
    // The cast turns an index such as 0xFFFFFFFF into -1, which Listed refuses.
    if (!null_hid::Listed(static_cast<int32_t>(index))) return KORVO_HID_NO_DEVICE;
    *device = 1;
    return KORVO_HID_OK;
}

HidStatus KORVO_HID_CALL HidUsbCloseDevice(uint32_t) { return Current().failure; }

HidStatus KORVO_HID_CALL HidUsbWrite(uint32_t, const uint8_t*, uint32_t length, uint32_t, int32_t* count, uint32_t) {
    // Success reports one more than the length asked for, so a write of 5 counts 6.
    if (count != nullptr) *count = Current().failure == KORVO_HID_OK ? static_cast<int32_t>(length) + 1 : 0;
    return Current().failure;
}

HidStatus KORVO_HID_CALL HidUsbRead(uint32_t, uint8_t* buffer, uint32_t length, uint32_t, int32_t* count, uint32_t) {
    // Cleared first, so that each failing return below leaves a count of 0.
    if (count != nullptr) *count = 0;
    if (Current().failure != KORVO_HID_OK) return Current().failure;
    if (buffer == nullptr && length > 0) return KORVO_HID_INVALID_ARGUMENT;
    // A shorter request gets the start of the report: length 2 places two bytes and counts 2.
    // Longer requests stop at REPORT_SIZE.
    const uint32_t placed = length < tlx8::REPORT_SIZE ? length : tlx8::REPORT_SIZE;
    // A null buffer gets this far only with length 0, and memcpy must not be given it.
    if (placed > 0) std::memcpy(buffer, Current().report, placed);
    if (count != nullptr) *count = static_cast<int32_t>(placed);
    return KORVO_HID_OK;
}

}  // extern "C"

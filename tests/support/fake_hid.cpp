/*
 * Answers the HID layer's C functions from a script and keeps a log of every call with its
 * arguments. A test sets the script with Reset, runs the code that uses the HID layer, and then
 * reads the log through Calls. Each function logs before it answers, so calls that are scripted to
 * fail are recorded too. The script and the log are plain globals without a lock, so calls must
 * come from one thread at a time.
 */
#include "fake_hid.h"

#include <cstring>

namespace fake_hid {
namespace {

Script g_script;
std::vector<Call> g_calls;

Call NewCall(Op op) {
    Call call;
    call.op = op;
    return call;
}

// Shared by the serial number and product queries. A status scripted for this index wins over
// everything else, even for an index past the end; then comes the range check, and only after it
// is text written.
HidStatus TextQuery(Op op, const std::vector<std::string>& texts, int32_t index, uint16_t familyId, uint16_t modelId,
                    char* text, uint32_t capacity) {
    Call call = NewCall(op);
    call.index = index;
    call.familyId = familyId;
    call.modelId = modelId;
    call.buffer = text;
    call.capacity = capacity;
    g_calls.push_back(call);

    const auto scripted = g_script.textStatus.find(index);
    if (scripted != g_script.textStatus.end()) return scripted->second;
    // The sign is tested before the cast, which would turn -1 into a huge index.
    if (index < 0 || static_cast<size_t>(index) >= texts.size()) return g_script.pastEndStatus;
    if (g_script.unterminatedTexts) {
        // Fills the whole buffer, so a caller that relies on a terminator within `capacity` can be
        // tested.
        std::memset(text, g_script.unterminatedFill, capacity);
    } else {
        std::strncpy(text, texts[static_cast<size_t>(index)].c_str(), capacity);
        // strncpy leaves out the terminator when the text fills the buffer: "ABCDE" with a
        // capacity of 4 ends up as "ABC". For a shorter text it has already zeroed the rest.
        text[capacity - 1] = '\0';
    }
    return KORVO_HID_OK;
}

}  // namespace

// Copies the script, so later changes to the caller's own have no effect. A change in the middle
// of a test goes through CurrentScript, which leaves the log as it is.
void Reset(const Script& script) {
    g_script = script;
    g_calls.clear();
}

const std::vector<Call>& Calls() { return g_calls; }
Script& CurrentScript() { return g_script; }

}  // namespace fake_hid

using fake_hid::Call;
using fake_hid::g_calls;
using fake_hid::g_script;
using fake_hid::NewCall;
using fake_hid::Op;

extern "C" {

int32_t KORVO_HID_CALL GetHidUsbDeviceCount(uint16_t familyId, uint16_t modelId) {
    Call call = NewCall(Op::Count);
    call.familyId = familyId;
    call.modelId = modelId;
    g_calls.push_back(call);
    // The same count whatever the family and model: they are logged, not used as a filter.
    return g_script.deviceCount;
}

HidStatus KORVO_HID_CALL GetHidUsbDeviceSerialNumber(int32_t index, uint16_t familyId, uint16_t modelId, char* text,
                                                     uint32_t capacity) {
    return fake_hid::TextQuery(Op::SerialNumber, g_script.serialNumbers, index, familyId, modelId, text, capacity);
}

HidStatus KORVO_HID_CALL GetHidUsbDeviceProduct(int32_t index, uint16_t familyId, uint16_t modelId, char* text,
                                                uint32_t capacity) {
    return fake_hid::TextQuery(Op::Product, g_script.products, index, familyId, modelId, text, capacity);
}

HidStatus KORVO_HID_CALL HidUsbOpenDevice(uint32_t* device, uint32_t flags, uint16_t familyId, uint16_t modelId,
                                          uint32_t index) {
    Call call = NewCall(Op::Open);
    call.devicePtr = device;
    call.flags = flags;
    call.familyId = familyId;
    call.modelId = modelId;
    call.openIndex = index;
    g_calls.push_back(call);
    // On a scripted failure the caller's variable keeps its old value.
    if (g_script.openStatus == KORVO_HID_OK && device != nullptr) *device = g_script.openedDevice;
    return g_script.openStatus;
}

HidStatus KORVO_HID_CALL HidUsbCloseDevice(uint32_t device) {
    Call call = NewCall(Op::Close);
    call.device = device;
    g_calls.push_back(call);
    return g_script.closeStatus;
}

HidStatus KORVO_HID_CALL HidUsbWrite(uint32_t device, const uint8_t* report, uint32_t length, uint32_t reportId,
                                     int32_t* count, uint32_t timeoutMs) {
    Call call = NewCall(Op::Write);
    call.device = device;
    call.buffer = report;
    call.capacity = length;
    call.reportId = reportId;
    call.countPtr = count;
    call.timeoutMs = timeoutMs;
    // The bytes are copied because the logged pointer may no longer be valid when the test looks
    // at it. A null report leaves them empty.
    if (report != nullptr) call.bytes.assign(report, report + length);
    g_calls.push_back(call);
    // Stored even with a failing status, and taken from the script, not from `length`, so a short
    // write can be played.
    if (count != nullptr) *count = g_script.writeCount;
    return g_script.writeStatus;
}

HidStatus KORVO_HID_CALL HidUsbRead(uint32_t device, uint8_t* buffer, uint32_t length, uint32_t reportId,
                                    int32_t* count, uint32_t timeoutMs) {
    Call call = NewCall(Op::Read);
    call.device = device;
    call.buffer = buffer;
    call.capacity = length;
    call.reportId = reportId;
    call.countPtr = count;
    call.timeoutMs = timeoutMs;
    g_calls.push_back(call);
    // The library's buffer is 64 bytes whatever `length` is; a careless HID
    // layer may fill all of it.
    const size_t placed = g_script.readBytes.size() < 64 ? g_script.readBytes.size() : 64;
    // Independent of the status and the count: a script may place 3 bytes and still report a
    // failure or another number. Of 70 scripted bytes, 64 are placed.
    if (placed > 0) std::memcpy(buffer, g_script.readBytes.data(), placed);
    // With `storeReadCount` off, the caller's count stays as it was before the call.
    if (count != nullptr && g_script.storeReadCount) *count = g_script.readCount;
    return g_script.readStatus;
}

}  // extern "C"

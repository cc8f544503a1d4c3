// The seven operations of the trace layer: each is forwarded to the HID layer
// underneath unchanged, and traced as one line once it returns.
#include <atomic>
#include <chrono>
#include <string>
#include <type_traits>

#include "forward_target.h"
#include "hid/KorvoUsbHid.h"
#include "trace_format.h"
#include "trace_output.h"

namespace korvo_hid_trace {
namespace {

// One call as the trace shows it: "Name(arguments) -> result outputs".
class CallText {
public:
    explicit CallText(const char* name) : text_(std::string(name) + "(") {}

    template <typename Value>
    CallText& Arg(const char* name, const Value& value) {
        if (!firstArgument_) text_ += ", ";
        firstArgument_ = false;
        text_ += name;
        text_ += '=';
        Append(value);
        return *this;
    }
    CallText& Returned(const std::string& result) {
        text_ += ") -> " + result;
        return *this;
    }
    template <typename Value>
    CallText& Out(const char* name, const Value& value) {
        text_ += ' ';
        text_ += name;
        text_ += '=';
        Append(value);
        return *this;
    }
    const std::string& Text() const { return text_; }

private:
    template <typename Value>
    void Append(const Value& value) {
        if constexpr (std::is_integral_v<Value>) {
            text_ += std::to_string(value);
        } else {
            text_ += value;
        }
    }

    std::string text_;
    bool firstArgument_ = true;
};

const HidOperations* Target() noexcept {
    try {
        return ForwardTarget();
    } catch (...) {
        return nullptr;
    }
}

// Set on a thread while it forwards a call. A call that comes back into this
// layer on that thread came through a target that leads back here by a way
// its file does not show (it loads this layer by name, say): forwarding it
// would never end, so it fails instead.
thread_local bool tForwarding = false;

class ForwardingOnThisThread {
public:
    ForwardingOnThisThread() : cameBack_(tForwarding) { tForwarding = true; }
    ~ForwardingOnThisThread() { tForwarding = cameBack_; }
    ForwardingOnThisThread(const ForwardingOnThisThread&) = delete;
    ForwardingOnThisThread& operator=(const ForwardingOnThisThread&) = delete;

    bool CameBack() const { return cameBack_; }

private:
    const bool cameBack_;
};

void TellCameBackOnce(std::chrono::system_clock::time_point at) {
    static std::atomic<bool> told{false};
    if (told.exchange(true)) return;
    TraceLine(at,
              "a call came back into the trace layer through the HID layer it forwards to, which leads back "
              "here; such calls fail (KORVO_HID_TRACE_TARGET names the HID layer to forward to)");
}

// Runs `call`, which forwards one call to the target it is given (null when
// there is none to forward to), and traces it with the text that `describe`
// makes of its result and how long it took.
template <typename Call, typename Describe>
auto Traced(Call call, Describe describe) {
    const auto at = std::chrono::system_clock::now();
    const auto started = std::chrono::steady_clock::now();
    const ForwardingOnThisThread forwarding;
    if (forwarding.CameBack()) TellCameBackOnce(at);
    const auto result = call(forwarding.CameBack() ? nullptr : Target());
    const auto took = std::chrono::steady_clock::now() - started;
    try {
        TraceLine(at, describe(result).Text() + " (" + Milliseconds(took) + ")");
    } catch (...) {
        // The trace is dropped; the result is not.
    }
    return result;
}

HidStatus ForwardText(decltype(HidOperations::serialNumber) HidOperations::*operation, const char* name, int32_t index,
                      uint16_t familyId, uint16_t modelId, char* text, uint32_t capacity) {
    return Traced(
        [&](const HidOperations* target) -> HidStatus {
            if (target == nullptr) return KORVO_HID_FAILED;
            return (target->*operation)(index, familyId, modelId, text, capacity);
        },
        [&](HidStatus status) {
            CallText call(name);
            call.Arg("index", index).Arg("familyId", Hex16(familyId)).Arg("modelId", Hex16(modelId));
            if (text == nullptr) call.Arg("text", "null");
            call.Arg("capacity", capacity).Returned(StatusName(status));
            // The layer writes a text on success, and a cut one when it does not fit.
            const bool written = status == KORVO_HID_OK || status == KORVO_HID_BUFFER_TOO_SMALL;
            if (written && text != nullptr && capacity > 0) call.Out("text", QuotedText(text, capacity));
            return call;
        });
}

}  // namespace
}  // namespace korvo_hid_trace

using korvo_hid_trace::CallText;
using korvo_hid_trace::HidOperations;
using korvo_hid_trace::Traced;

extern "C" {

int32_t KORVO_HID_CALL GetHidUsbDeviceCount(uint16_t familyId, uint16_t modelId) {
    return Traced(
        [&](const HidOperations* target) -> int32_t {
            return target != nullptr ? target->count(familyId, modelId) : 0;
        },
        [&](int32_t count) {
            return CallText("GetHidUsbDeviceCount")
                .Arg("familyId", korvo_hid_trace::Hex16(familyId))
                .Arg("modelId", korvo_hid_trace::Hex16(modelId))
                .Returned(std::to_string(count));
        });
}

HidStatus KORVO_HID_CALL GetHidUsbDeviceSerialNumber(int32_t index, uint16_t familyId, uint16_t modelId, char* text,
                                                     uint32_t capacity) {
    return korvo_hid_trace::ForwardText(&HidOperations::serialNumber, "GetHidUsbDeviceSerialNumber", index, familyId,
                                        modelId, text, capacity);
}

HidStatus KORVO_HID_CALL GetHidUsbDeviceProduct(int32_t index, uint16_t familyId, uint16_t modelId, char* text,
                                                uint32_t capacity) {
    return korvo_hid_trace::ForwardText(&HidOperations::product, "GetHidUsbDeviceProduct", index, familyId, modelId,
                                        text, capacity);
}

HidStatus KORVO_HID_CALL HidUsbOpenDevice(uint32_t* device, uint32_t flags, uint16_t familyId, uint16_t modelId,
                                          uint32_t index) {
    return Traced(
        [&](const HidOperations* target) -> HidStatus {
            return target != nullptr ? target->open(device, flags, familyId, modelId, index) : KORVO_HID_FAILED;
        },
        [&](HidStatus status) {
            CallText call("HidUsbOpenDevice");
            if (device == nullptr) call.Arg("device", "null");
            call.Arg("flags", flags)
                .Arg("familyId", korvo_hid_trace::Hex16(familyId))
                .Arg("modelId", korvo_hid_trace::Hex16(modelId))
                .Arg("index", index)
                .Returned(korvo_hid_trace::StatusName(status));
            if (status == KORVO_HID_OK && device != nullptr) call.Out("device", *device);
            return call;
        });
}

HidStatus KORVO_HID_CALL HidUsbCloseDevice(uint32_t device) {
    return Traced(
        [&](const HidOperations* target) -> HidStatus {
            return target != nullptr ? target->close(device) : KORVO_HID_FAILED;
        },
        [&](HidStatus status) {
            return CallText("HidUsbCloseDevice").Arg("device", device).Returned(korvo_hid_trace::StatusName(status));
        });
}

HidStatus KORVO_HID_CALL HidUsbWrite(uint32_t device, const uint8_t* report, uint32_t length, uint32_t reportId,
                                     int32_t* count, uint32_t timeoutMs) {
    return Traced(
        [&](const HidOperations* target) -> HidStatus {
            if (target != nullptr) return target->write(device, report, length, reportId, count, timeoutMs);
            // As every layer does on a failure: nothing went out.
            if (count != nullptr) *count = 0;
            return KORVO_HID_FAILED;
        },
        [&](HidStatus status) {
            CallText call("HidUsbWrite");
            call.Arg("device", device)
                .Arg("length", length)
                .Arg("reportId", reportId)
                .Arg("timeoutMs", timeoutMs)
                .Arg("report", report != nullptr ? korvo_hid_trace::HexBytes(report, length) : "null");
            if (count == nullptr) call.Arg("count", "null");
            call.Returned(korvo_hid_trace::StatusName(status));
            if (count != nullptr) call.Out("count", *count);
            return call;
        });
}

HidStatus KORVO_HID_CALL HidUsbRead(uint32_t device, uint8_t* buffer, uint32_t length, uint32_t reportId,
                                    int32_t* count, uint32_t timeoutMs) {
    return Traced(
        [&](const HidOperations* target) -> HidStatus {
            if (target != nullptr) return target->read(device, buffer, length, reportId, count, timeoutMs);
            if (count != nullptr) *count = 0;
            return KORVO_HID_FAILED;
        },
        [&](HidStatus status) {
            CallText call("HidUsbRead");
            call.Arg("device", device).Arg("length", length).Arg("reportId", reportId).Arg("timeoutMs", timeoutMs);
            if (buffer == nullptr) call.Arg("buffer", "null");
            if (count == nullptr) call.Arg("count", "null");
            call.Returned(korvo_hid_trace::StatusName(status));
            if (count != nullptr) call.Out("count", *count);
            if (status == KORVO_HID_OK && buffer != nullptr) {
                // The bytes placed: as many as the count says, never more than the buffer holds;
                // without a count, the whole buffer.
                uint32_t placed = length;
                if (count != nullptr) placed = *count < 0 ? 0 : static_cast<uint32_t>(*count);
                if (placed > length) placed = length;
                call.Out(count != nullptr ? "report" : "buffer", korvo_hid_trace::HexBytes(buffer, placed));
            }
            return call;
        });
}

}  // extern "C"

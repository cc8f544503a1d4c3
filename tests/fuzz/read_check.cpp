#include "read_check.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "fuzz_support.h"
#include "library_promises.h"
#include "tlx8.h"

namespace read_check {

void CheckRead(const fake_hid::Script& script, const ReadCall& call) {
    using fuzz_support::GuardedBuffer;
    fake_hid::Reset(script);

    constexpr int32_t kUnwritten = -0x7A7A7A7A;
    GuardedBuffer data(std::min<uint32_t>(call.length, TLX8_REPORT_SIZE + 1), call.fill);
    fuzz_support::GuardedValue<int32_t> received(kUnwritten);
    int32_t* const receivedPtr = call.withReceived ? &received.value : nullptr;
    const int32_t result =
        tlx8Read(call.device, call.withData ? data.data() : nullptr, call.length, receivedPtr, call.timeoutMs);
    REQUIRE(data.GuardsIntact());
    REQUIRE(received.GuardsIntact());

    // Refused before the HID layer is asked: a length above 64, or no buffer for a length above 0.
    if (call.length > TLX8_REPORT_SIZE || (!call.withData && call.length > 0)) {
        REQUIRE(result == TLX8_ERR_INVALID_ARGUMENT);
        REQUIRE(fake_hid::Calls().empty());
        REQUIRE(data.UntouchedFrom(0));
        REQUIRE(received.value == kUnwritten);
        return;
    }

    // One HID read, asked for `length` bytes, with the caller's own count location.
    REQUIRE(fake_hid::Calls().size() == 1);
    const fake_hid::Call& read = fake_hid::Calls()[0];
    REQUIRE(read.op == fake_hid::Op::Read);
    REQUIRE(read.device == call.device);
    REQUIRE(read.buffer != nullptr);
    REQUIRE(read.capacity == call.length);
    REQUIRE(read.reportId == 0);
    REQUIRE(read.countPtr == receivedPtr);
    REQUIRE(read.timeoutMs == call.timeoutMs);

    // The library's buffer as the HID layer left it: zeros after what it placed.
    uint8_t report[TLX8_REPORT_SIZE] = {};
    std::copy_n(script.readBytes.begin(), std::min<size_t>(script.readBytes.size(), TLX8_REPORT_SIZE), report);
    const int32_t hidCount = call.withReceived && script.storeReadCount ? script.readCount : kUnwritten;

    const std::optional<uint32_t> frame = library_promises::FrameLength(report);
    if (script.readStatus != KORVO_HID_OK || !frame) {
        // A HID failure translated, or no frame to cut: nothing copied, the HID layer's count kept.
        REQUIRE(result == (script.readStatus != KORVO_HID_OK ? library_promises::ResultForHidStatus(script.readStatus)
                                                             : TLX8_ERR_FAILED));
        REQUIRE(data.UntouchedFrom(0));
        REQUIRE(received.value == hidCount);
        return;
    }

    // The frame, cut to `length`, and nothing else.
    const uint32_t copied = std::min(*frame, call.length);
    REQUIRE(result == TLX8_OK);
    REQUIRE(received.value == (call.withReceived ? static_cast<int32_t>(copied) : kUnwritten));
    REQUIRE(copied == 0 || std::memcmp(data.data(), report, copied) == 0);
    REQUIRE(data.UntouchedFrom(copied));
}

}  // namespace read_check

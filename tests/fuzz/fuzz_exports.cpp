// The twelve exports over a HID layer scripted from the input: texts
// unterminated or longer than the capacity, statuses across the whole 32-bit
// range, counts past the lengths given, reads that fill the library's whole
// buffer. Every call's result, outputs and HID calls are held to what the
// library promises, with the caller's buffers between guard bytes and its
// texts in blocks of their exact size.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "fake_hid.h"
#include "fuzz_support.h"
#include "library_promises.h"
#include "read_check.h"
#include "tlx8.h"
#include "tlx8_version.h"

namespace {

using fake_hid::Op;
using fake_hid::Script;
using fuzz_support::GuardedBuffer;
using fuzz_support::GuardedValue;
using library_promises::ResultForHidStatus;

// Expected in the recorded count, text and open calls; the checks on close and write calls do not
// look at it.
constexpr uint16_t kFamilyId = 0x23E7;
// One less than the 127 bytes a caller's text buffer has, so the last byte of that buffer must
// never change. A terminated text keeps at most 125 characters, since its terminator takes the
// 126th byte.
constexpr uint32_t kTextCapacity = 126;  // declared to the HID layer for every text it writes
// Placed in the int32_t output locations before a call, so that a location the library left alone
// can be told from one it set to 0 or to a scripted count.
constexpr int32_t kUnwritten = -0x7A7A7A7A;

// The named statuses and their neighbours as often as the rest of the range.
uint32_t AnyStatus(FuzzedDataProvider& in) {
    // An even draw over 32 bits would almost never land on a small status, so half of the draws
    // are kept to 0 to 12.
    return in.ConsumeBool() ? in.ConsumeIntegralInRange<uint32_t>(0, 12) : in.ConsumeIntegral<uint32_t>();
}

uint32_t FailureStatus(FuzzedDataProvider& in) {
    // Both ranges start at 1 so that 0 is never drawn. ExpectedWalk has no bound of its own and
    // ends only because a status from here finally stops it.
    return in.ConsumeBool() ? in.ConsumeIntegralInRange<uint32_t>(1, 12)
                            : in.ConsumeIntegralInRange<uint32_t>(1, UINT32_MAX);
}

int32_t AnyCount(FuzzedDataProvider& in) {
    // The narrow range takes in a negative count, zero, and the values on both sides of the
    // 64-byte report, including the 65 that CheckWrite treats apart.
    return in.ConsumeBool() ? in.ConsumeIntegralInRange<int32_t>(-1, 66) : in.ConsumeIntegral<int32_t>();
}

Script ScriptFrom(FuzzedDataProvider& in) {
    Script script;
    // Drawn apart from the serial numbers below, so the count may be negative or disagree with the
    // number of texts that can be queried.
    script.deviceCount = AnyCount(in);
    const size_t serials = in.ConsumeIntegralInRange<size_t>(0, 4);
    // Up to 160 characters, so that some texts exceed the capacity of 126, and zeros may occur
    // inside them. Duplicates are possible too; the search must then settle on the lowest index.
    for (size_t i = 0; i < serials; ++i) script.serialNumbers.push_back(in.ConsumeRandomLengthString(160));
    const size_t products = in.ConsumeIntegralInRange<size_t>(0, 4);
    for (size_t i = 0; i < products; ++i) script.products.push_back(in.ConsumeRandomLengthString(160));
    const size_t refusals = in.ConsumeIntegralInRange<size_t>(0, 2);
    for (size_t i = 0; i < refusals; ++i) {
        // With at most four texts, indexes -1 to 5 can hit a text that exists, one past the end,
        // or a negative index. The same map serves serial number and product queries, and a second
        // refusal at the same index replaces the first.
        script.textStatus[in.ConsumeIntegralInRange<int32_t>(-1, 5)] = FailureStatus(in);
    }
    // The HID layer refuses every index past the last device: the lookups rely on it.
    script.pastEndStatus = FailureStatus(in);
    script.unterminatedTexts = in.ConsumeBool();
    // Never zero, because a zero fill byte would terminate the text that is meant to have no
    // terminator.
    script.unterminatedFill = static_cast<char>(in.ConsumeIntegralInRange<int>(1, 255));
    script.openStatus = AnyStatus(in);
    script.openedDevice = in.ConsumeIntegral<uint32_t>();
    script.closeStatus = AnyStatus(in);
    script.writeStatus = AnyStatus(in);
    script.writeCount = AnyCount(in);
    script.readStatus = AnyStatus(in);
    // Up to 80 bytes, more than the 64 of a report. ConsumeBytes returns fewer when the input runs
    // short, so the size drawn is only an upper limit.
    script.readBytes = in.ConsumeBytes<uint8_t>(in.ConsumeIntegralInRange<size_t>(0, 80));
    script.storeReadCount = in.ConsumeBool();
    script.readCount = AnyCount(in);
    return script;
}

// What the fake HID layer answers for a text query at `index`.
uint32_t StatusAt(const Script& script, const std::vector<std::string>& texts, int32_t index) {
    // A scripted refusal comes first, even where a text exists. With two texts and a refusal of 5
    // at index 1, index 0 gives KORVO_HID_OK, index 1 gives 5, and both 2 and -1 give
    // pastEndStatus.
    const auto refused = script.textStatus.find(index);
    if (refused != script.textStatus.end()) return refused->second;
    if (index < 0 || static_cast<size_t>(index) >= texts.size()) return script.pastEndStatus;
    return KORVO_HID_OK;
}

// The text the fake HID layer writes for `text`: up to its first zero, cut to fit the capacity.
std::string Reported(const std::string& text) { return std::string(text.c_str()).substr(0, kTextCapacity - 1); }

// A text argument in a block of its own size, or null.
struct TextArgument {
    // Null stands for a null argument, and then `passes` stays false and `text` empty.
    std::unique_ptr<char[]> bytes;
    bool passes = false;  // terminated within 127 bytes
    std::string text;
    const char* get() const { return bytes.get(); }
};

TextArgument SerialArgument(FuzzedDataProvider& in, const Script& script) {
    TextArgument argument;
    // The block keeps the text whole, embedded zeros included, while `text` stops at the first
    // zero as the library's view does. "AB", a zero and "CD" fill a block of 6 bytes, but the
    // serial number searched for is "AB".
    const auto hold = [&](const std::string& text) {
        argument.bytes = std::make_unique<char[]>(text.size() + 1);
        std::memcpy(argument.bytes.get(), text.c_str(), text.size() + 1);
        argument.text = text.c_str();
        argument.passes = argument.text.size() < TLX8_TEXT_LIMIT;
    };
    const std::vector<std::string>& serials = script.serialNumbers;
    switch (in.ConsumeIntegralInRange(0, 5)) {
        case 0: break;  // null
        case 1: {       // 127 bytes and no terminator
            // No zero is placed, so the library must give up after the 127th byte; looking at one
            // more would leave the block. `passes` keeps its initial false.
            argument.bytes = std::make_unique<char[]>(TLX8_TEXT_LIMIT);
            std::memset(argument.bytes.get(), in.ConsumeIntegralInRange<int>(1, 255), TLX8_TEXT_LIMIT);
            break;
        }
        case 2:
            // The serial number as the HID layer reports it, already cut, so that searches often
            // succeed. The test for an empty list also keeps `size() - 1` from wrapping around to
            // the largest size_t.
            hold(serials.empty() ? std::string()
                                 : Reported(serials[in.ConsumeIntegralInRange<size_t>(0, serials.size() - 1)]));
            break;
        case 3:
            // The uncut text. One of 126 characters without a zero is accepted as an argument, yet
            // cannot be found, because the reported form has at most 125; one of 127 or more is
            // refused.
            hold(serials.empty() ? std::string() : serials[in.ConsumeIntegralInRange<size_t>(0, serials.size() - 1)]);
            break;
        case 4:  // the longest text that passes, the bytes of an unterminated HID text
            // A length of 126 or 125. When the HID texts are unterminated, their 126 bytes equal
            // the longer of these character for character, and the search must still not take that
            // as a match.
            hold(std::string(TLX8_TEXT_LIMIT - 1 - in.ConsumeIntegralInRange<size_t>(0, 1), script.unterminatedFill));
            break;
        default: hold(in.ConsumeRandomLengthString(140)); break;
    }
    return argument;
}

// A caller's text buffer of 127 bytes: a terminator at `terminator`, none when it is 127.
struct TextBuffer {
    explicit TextBuffer(FuzzedDataProvider& in)
        : isNull(in.ConsumeIntegralInRange(0, 7) == 0),
          buffer(TLX8_TEXT_LIMIT, in.ConsumeIntegralInRange<uint8_t>(1, 255)),
          terminator(in.ConsumeIntegralInRange<size_t>(0, TLX8_TEXT_LIMIT)) {
        // The fill is never zero, so this is the only terminator in the buffer, and a value of 127
        // leaves it with none.
        if (terminator < TLX8_TEXT_LIMIT) buffer.data()[terminator] = 0;
        // Taken after the terminator is placed. GuardedBuffer::UntouchedFrom would not do here,
        // since it expects every byte to hold the fill.
        before.assign(buffer.data(), buffer.data() + TLX8_TEXT_LIMIT);
    }
    char* get() { return isNull ? nullptr : buffer.text(); }
    bool passes() const { return !isNull && terminator < TLX8_TEXT_LIMIT; }
    // Holds for a null argument as well: the buffer still exists, and the library was simply not
    // told of it.
    bool untouched() const { return buffer.GuardsIntact() && std::equal(before.begin(), before.end(), buffer.data()); }

    // Members are initialized in this order whatever the constructor's list says, and the first
    // three draw from the input as they are. Moving them changes what an input means.
    bool isNull;
    GuardedBuffer buffer;
    size_t terminator;
    std::vector<uint8_t> before;
};

// A text query's call as the library must make it.
void RequireTextQuery(const fake_hid::Call& call, Op op, int32_t index, uint16_t modelId, const void* buffer) {
    REQUIRE(call.op == op);
    REQUIRE(call.index == index);
    REQUIRE(call.familyId == kFamilyId);
    REQUIRE(call.modelId == modelId);
    REQUIRE(call.capacity == kTextCapacity);
    // A null `buffer` means that the library queries into storage of its own, as the search does;
    // only the presence of some buffer can then be checked.
    REQUIRE(buffer == nullptr || call.buffer == buffer);
    REQUIRE(call.buffer != nullptr);
}

// After a text query into the caller's buffer: what the HID layer wrote, and nothing past it.
void RequireTextOutcome(const TextBuffer& text, const Script& script, const std::vector<std::string>& texts,
                        int32_t index) {
    REQUIRE(text.buffer.GuardsIntact());
    // The 127th byte lies inside the caller's buffer but outside the declared capacity, so the
    // guards alone would not show a write to it.
    REQUIRE(text.buffer.data()[kTextCapacity] == text.before[kTextCapacity]);
    if (StatusAt(script, texts, index) != KORVO_HID_OK) {
        REQUIRE(text.untouched());
    } else if (script.unterminatedTexts) {
        // The bytes are handed on as they came: all 126 hold the fill, and the library neither
        // adds a terminator nor reports an error for the missing one.
        REQUIRE(std::all_of(text.buffer.data(), text.buffer.data() + kTextCapacity,
                            [&](uint8_t b) { return b == static_cast<uint8_t>(script.unterminatedFill); }));
    } else {
        // The index is within `texts` here, because StatusAt gives KORVO_HID_OK only for an index
        // that has a text.
        REQUIRE(Reported(texts[static_cast<size_t>(index)]) == text.buffer.text());
    }
}

// The search by serial number as the library must make it.
struct Walk {
    // What the search alone returns; an export that makes a further HID call may still fail after
    // a search that succeeded.
    int32_t result;
    int32_t index;        // found, or 0
    int32_t lastQueried;  // every index from 0 to this one is queried once
};

Walk ExpectedWalk(const Script& script, const std::string& serial) {
    for (int32_t index = 0;; ++index) {
        const uint32_t status = StatusAt(script, script.serialNumbers, index);
        // A refusal in the middle ends the search just as the end of the list does, even if a
        // later device would match. With "A" and "B" listed, looking for "C" queries 0, 1 and 2
        // and returns the result for pastEndStatus.
        if (status != KORVO_HID_OK) return {ResultForHidStatus(status), 0, index};
        // An unterminated text matches nothing, and the search goes on past it. Returning at the
        // first match makes the lowest index win among duplicates.
        if (!script.unterminatedTexts && Reported(script.serialNumbers[static_cast<size_t>(index)]) == serial) {
            return {TLX8_OK, index, index};
        }
    }
}

// Checks the walk's calls, the first ones made; returns how many there were.
size_t RequireWalkCalls(const Walk& walk) {
    const std::vector<fake_hid::Call>& calls = fake_hid::Calls();
    // Must not be reached with a `lastQueried` of -1, which stands for a refused serial number;
    // RequireSearch returns before that. The size is checked next, before the calls are indexed.
    const size_t count = static_cast<size_t>(walk.lastQueried) + 1;
    REQUIRE(calls.size() >= count);
    for (size_t i = 0; i < count; ++i)
        RequireTextQuery(calls[i], Op::SerialNumber, static_cast<int32_t>(i), 0, nullptr);
    return count;
}

// The search as the library must make it for `serial`, its calls checked: none
// and 5 when `serial` is refused.
Walk RequireSearch(const TextArgument& serial, const Script& script) {
    // That no call was made is left to the callers: with -1 here, their `lastQueried + 1` comes to
    // 0 expected search calls.
    if (!serial.passes) return {TLX8_ERR_INVALID_ARGUMENT, 0, -1};
    const Walk walk = ExpectedWalk(script, serial.text);
    RequireWalkCalls(walk);
    return walk;
}

// The same, when the search makes every HID call of the export.
Walk RequireSearchAlone(const TextArgument& serial, const Script& script) {
    const Walk walk = RequireSearch(serial, script);
    // Catches a query made after the match or after the failure, which the check of the first
    // calls alone would let through.
    REQUIRE(fake_hid::Calls().size() == static_cast<size_t>(walk.lastQueried + 1));
    return walk;
}

// A null output location is refused before any HID call.
bool RefusedAsNull(bool isNull, int32_t result) {
    if (!isNull) return false;
    // Callers rely on this coming before their search checks: with a null output location even a
    // serial number that could be found must cause no query.
    REQUIRE(result == TLX8_ERR_INVALID_ARGUMENT);
    REQUIRE(fake_hid::Calls().empty());
    return true;
}

void CheckLibVer(FuzzedDataProvider& in) {
    // The second range is 0x7FFFFFFF, the largest capacity accepted, and the two values above it,
    // which are refused.
    const uint32_t capacity = in.ConsumeBool()   ? in.ConsumeIntegralInRange<uint32_t>(0, 40)
                              : in.ConsumeBool() ? 0x7FFFFFFFu + in.ConsumeIntegralInRange<uint32_t>(0, 2)
                                                 : in.ConsumeIntegral<uint32_t>();
    const bool isNull = in.ConsumeIntegralInRange(0, 7) == 0;
    // A huge capacity is only claimed, not allocated. This works while the version text and its
    // terminator fit in 64 bytes; the part before the version number takes 22, which leaves 41 for
    // the version.
    GuardedBuffer text(std::min<uint32_t>(capacity, 64), in.ConsumeIntegral<uint8_t>());
    const int32_t result = tlx8LibVer(isNull ? nullptr : text.text(), capacity);
    REQUIRE(fake_hid::Calls().empty());
    if (isNull || capacity == 0 || capacity > 0x7FFFFFFFu) {
        REQUIRE(result == 1);
        REQUIRE(text.UntouchedFrom(0));
        return;
    }
    const std::string full = std::string("Korvo TLX-8 Lib ver - ") + KORVO_TLX8_FILE_VERSION_TEXT;
    // One byte is kept for the terminator. A capacity of 10 gives the 9 characters "Korvo TLX", a
    // zero at offset 9 and result 1, and nothing may change from offset 10 on.
    const size_t written = std::min<size_t>(full.size(), capacity - 1);
    REQUIRE(result == (full.size() <= capacity - 1 ? 0 : 1));
    REQUIRE(std::memcmp(text.data(), full.data(), written) == 0);
    REQUIRE(text.data()[written] == 0);
    REQUIRE(text.UntouchedFrom(written + 1));
}

void CheckDeviceCount(FuzzedDataProvider& in, const Script& script) {
    const bool isNull = in.ConsumeIntegralInRange(0, 7) == 0;
    const uint16_t modelId = in.ConsumeIntegral<uint16_t>();
    GuardedValue<int32_t> count(kUnwritten);
    const int32_t result = tlx8GetDeviceCount(isNull ? nullptr : &count.value, modelId);
    REQUIRE(count.GuardsIntact());
    if (RefusedAsNull(isNull, result)) return;
    REQUIRE(fake_hid::Calls().size() == 1);
    const fake_hid::Call& call = fake_hid::Calls()[0];
    REQUIRE(call.op == Op::Count && call.familyId == kFamilyId && call.modelId == modelId);
    // The count is handed on as it is, whatever its sign. Only 0 makes the call fail, so a count
    // of -1 comes back together with TLX8_OK.
    REQUIRE(count.value == script.deviceCount);
    REQUIRE(result == (script.deviceCount == 0 ? TLX8_ERR_NO_DEVICE : TLX8_OK));
}

void CheckTextByIndex(FuzzedDataProvider& in, const Script& script, Op op) {
    // The library does not judge the index itself: a negative or huge one must reach the HID layer
    // unchanged, whose status then decides the result.
    const int32_t index = in.ConsumeBool() ? in.ConsumeIntegralInRange<int32_t>(-2, 6) : in.ConsumeIntegral<int32_t>();
    const uint16_t modelId = in.ConsumeIntegral<uint16_t>();
    TextBuffer text(in);
    const int32_t result = op == Op::SerialNumber ? tlx8GetSerialNumber(index, modelId, text.get())
                                                  : tlx8GetDescriptionByIndex(index, modelId, text.get());
    // The export demands a terminator within the 127 bytes of what is an output buffer, and looks
    // for it before the HID call. A caller must therefore prepare the buffer, not merely allocate
    // it.
    if (!text.passes()) {
        REQUIRE(result == TLX8_ERR_INVALID_ARGUMENT);
        REQUIRE(fake_hid::Calls().empty());
        REQUIRE(text.untouched());
        return;
    }
    const std::vector<std::string>& texts = op == Op::SerialNumber ? script.serialNumbers : script.products;
    REQUIRE(fake_hid::Calls().size() == 1);
    RequireTextQuery(fake_hid::Calls()[0], op, index, modelId, text.get());
    REQUIRE(result == ResultForHidStatus(StatusAt(script, texts, index)));
    RequireTextOutcome(text, script, texts, index);
}

void CheckGetIndex(FuzzedDataProvider& in, const Script& script) {
    const TextArgument serial = SerialArgument(in, script);
    const bool isNull = in.ConsumeIntegralInRange(0, 7) == 0;
    GuardedValue<int32_t> index(kUnwritten);
    const int32_t result = tlx8GetIndex(serial.get(), isNull ? nullptr : &index.value);
    REQUIRE(index.GuardsIntact());
    if (isNull || !serial.passes) {
        REQUIRE(result == TLX8_ERR_INVALID_ARGUMENT);
        REQUIRE(fake_hid::Calls().empty());
        // A refused argument leaves the location alone, whereas a search that was made and failed
        // sets it to 0.
        REQUIRE(index.value == kUnwritten);
        return;
    }
    const Walk walk = RequireSearchAlone(serial, script);
    REQUIRE(result == walk.result);
    // A failed search gives 0 here, the same value as a match on the first device, so a caller can
    // tell them apart only by the result.
    REQUIRE(index.value == walk.index);
}

void CheckDescriptionBySerial(FuzzedDataProvider& in, const Script& script) {
    const TextArgument serial = SerialArgument(in, script);
    TextBuffer text(in);
    const int32_t result = tlx8GetDescriptionBySerialNumber(serial.get(), text.get());
    // Not RequireSearchAlone, because a product query may follow the search; the total is checked
    // below for each outcome.
    const Walk walk = RequireSearch(serial, script);
    const int32_t searched = walk.result;
    const size_t walkCalls = static_cast<size_t>(walk.lastQueried + 1);
    if (searched != TLX8_OK || !text.passes()) {
        // The search's failure, or the text buffer refused after the search.
        REQUIRE(result == (searched != TLX8_OK ? searched : TLX8_ERR_INVALID_ARGUMENT));
        REQUIRE(fake_hid::Calls().size() == walkCalls);
        REQUIRE(text.untouched());
        return;
    }
    REQUIRE(fake_hid::Calls().size() == walkCalls + 1);
    // The first call after the search goes straight into the caller's buffer, with the index found
    // and model id 0.
    RequireTextQuery(fake_hid::Calls()[walkCalls], Op::Product, walk.index, 0, text.get());
    // There may be fewer products than serial numbers. A match at index 3 with one product gives
    // the result for pastEndStatus, unless a refusal is scripted for index 3.
    REQUIRE(result == ResultForHidStatus(StatusAt(script, script.products, walk.index)));
    RequireTextOutcome(text, script, script.products, walk.index);
}

void CheckPort(FuzzedDataProvider& in, const Script& script) {
    const TextArgument serial = SerialArgument(in, script);
    const bool isNull = in.ConsumeIntegralInRange(0, 7) == 0;
    GuardedBuffer port(TLX8_PORT_TEXT_SIZE, in.ConsumeIntegral<uint8_t>());
    const int32_t result = tlx8GetPort(serial.get(), isNull ? nullptr : port.text());
    if (RefusedAsNull(isNull, result)) return;
    REQUIRE(result == RequireSearchAlone(serial, script).result);
    // A failed search still writes a text, and so does a refused serial number; only a null
    // location gets nothing. The bytes after the terminator must keep the fill.
    const std::string expected = result == TLX8_OK ? "USB-HID" : "?";
    REQUIRE(expected == port.text());
    REQUIRE(port.UntouchedFrom(expected.size() + 1));
}

void CheckDeviceType(FuzzedDataProvider& in, const Script& script) {
    const TextArgument serial = SerialArgument(in, script);
    const bool isNull = in.ConsumeIntegralInRange(0, 7) == 0;
    GuardedValue<int32_t> type(kUnwritten);
    const int32_t result = tlx8GetDeviceType(serial.get(), isNull ? nullptr : &type.value);
    REQUIRE(type.GuardsIntact());
    if (RefusedAsNull(isNull, result)) return;
    REQUIRE(result == RequireSearchAlone(serial, script).result);
    // Set to 0 on failure, a refused serial number included, so the location never keeps
    // kUnwritten once it is not null.
    REQUIRE(type.value == (result == TLX8_OK ? TLX8_DEVICE_TYPE_USB_HID : 0));
}

void CheckOpen(FuzzedDataProvider& in, const Script& script) {
    const bool isNull = in.ConsumeIntegralInRange(0, 7) == 0;
    const uint32_t deviceIndex = in.ConsumeIntegral<uint32_t>();
    constexpr uint32_t kNotOpened = 0xD15EA5E5u;
    GuardedValue<uint32_t> device(kNotOpened);
    // Unlike the other output locations, a null one is not refused here: it must reach the HID
    // layer as it is, and the result follows openStatus alone.
    uint32_t* const devicePtr = isNull ? nullptr : &device.value;
    const int32_t result = tlx8Open(devicePtr, deviceIndex);
    REQUIRE(device.GuardsIntact());
    REQUIRE(fake_hid::Calls().size() == 1);
    const fake_hid::Call& call = fake_hid::Calls()[0];
    REQUIRE(call.op == Op::Open && call.devicePtr == devicePtr && call.flags == 0);
    REQUIRE(call.familyId == kFamilyId && call.modelId == 0 && call.openIndex == deviceIndex);
    REQUIRE(result == ResultForHidStatus(script.openStatus));
    // The HID layer, not the library, stores the device value.
    REQUIRE(device.value == (script.openStatus == KORVO_HID_OK && !isNull ? script.openedDevice : kNotOpened));
}

void CheckClose(FuzzedDataProvider& in, const Script& script) {
    const uint32_t device = in.ConsumeIntegral<uint32_t>();
    const int32_t result = tlx8Close(device);
    REQUIRE(fake_hid::Calls().size() == 1);
    // Any 32-bit value is handed on, with no check by the library that it came from an earlier
    // open.
    REQUIRE(fake_hid::Calls()[0].op == Op::Close && fake_hid::Calls()[0].device == device);
    REQUIRE(result == ResultForHidStatus(script.closeStatus));
}

void CheckWrite(FuzzedDataProvider& in, const Script& script) {
    const uint32_t length =
        in.ConsumeBool() ? in.ConsumeIntegralInRange<uint32_t>(0, 66) : in.ConsumeIntegral<uint32_t>();
    const bool nullData = in.ConsumeIntegralInRange(0, 7) == 0;
    const bool withWritten = in.ConsumeBool();
    const uint32_t device = in.ConsumeIntegral<uint32_t>();
    const uint32_t timeoutMs = in.ConsumeIntegral<uint32_t>();
    // The caller's bytes in a block of their exact size, up to a little past a report.
    const size_t held = std::min<uint32_t>(length, 80);
    std::vector<uint8_t> bytes = in.ConsumeBytes<uint8_t>(held);
    // ConsumeBytes gives fewer bytes than asked for near the end of the input; without this, the
    // block and the comparisons below would disagree on the size.
    bytes.resize(held, 0xA5);
    const std::unique_ptr<uint8_t[]> data = std::make_unique<uint8_t[]>(held);
    std::copy(bytes.begin(), bytes.end(), data.get());
    GuardedValue<int32_t> written(kUnwritten);
    int32_t* const writtenPtr = withWritten ? &written.value : nullptr;

    const int32_t result = tlx8Write(device, nullData ? nullptr : data.get(), length, writtenPtr, timeoutMs);
    REQUIRE(written.GuardsIntact());
    REQUIRE(std::equal(bytes.begin(), bytes.end(), data.get()));
    // Null data is accepted with length 0 and sends a report of 64 zeros. A block of size 0 from
    // make_unique is not null, so both ways of passing nothing are tried.
    if (length > TLX8_REPORT_SIZE || (nullData && length > 0)) {
        REQUIRE(result == TLX8_ERR_INVALID_ARGUMENT);
        REQUIRE(fake_hid::Calls().empty());
        REQUIRE(written.value == kUnwritten);
        return;
    }
    // One whole report: the caller's bytes, then zeros.
    REQUIRE(fake_hid::Calls().size() == 1);
    const fake_hid::Call& call = fake_hid::Calls()[0];
    REQUIRE(call.op == Op::Write && call.device == device && call.reportId == 0 && call.timeoutMs == timeoutMs);
    REQUIRE(call.capacity == TLX8_REPORT_SIZE && call.bytes.size() == TLX8_REPORT_SIZE);
    // The length is at most 64 here, so `bytes` holds exactly that many and neither range runs
    // past its end.
    REQUIRE(std::equal(bytes.begin(), bytes.begin() + length, call.bytes.begin()));
    REQUIRE(std::all_of(call.bytes.begin() + length, call.bytes.end(), [](uint8_t b) { return b == 0; }));
    REQUIRE((call.countPtr != nullptr) == withWritten);
    REQUIRE(result == ResultForHidStatus(script.writeStatus));
    // A whole report sent counts as the caller's bytes; any other count is handed on.
    const int32_t count = script.writeCount == 65 ? static_cast<int32_t>(length) : script.writeCount;
    // The count is stored even when writeStatus is a failure, so it is checked without regard to
    // the result.
    REQUIRE(written.value == (withWritten ? count : kUnwritten));
}

void CheckRead(FuzzedDataProvider& in, const Script& script) {
    read_check::ReadCall call;
    call.length = in.ConsumeBool() ? in.ConsumeIntegralInRange<uint32_t>(0, 66) : in.ConsumeIntegral<uint32_t>();
    // One call in eight passes no buffer, whatever the length, so null data also meets length 0.
    call.withData = in.ConsumeIntegralInRange(0, 7) != 0;
    call.withReceived = in.ConsumeBool();
    call.device = in.ConsumeIntegral<uint32_t>();
    call.timeoutMs = in.ConsumeIntegral<uint32_t>();
    call.fill = in.ConsumeIntegral<uint8_t>();
    // The fuzz_read target uses the same check, so a change to what it demands affects both
    // targets.
    read_check::CheckRead(script, call);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    // Drawn once and kept for up to 16 calls, so that several exports meet the same devices and
    // statuses.
    const Script script = ScriptFrom(in);
    for (int call = 0; call < 16 && in.remaining_bytes() > 0; ++call) {
        // The checks count calls from the start of the record, many of them expecting exactly one
        // or none, so it has to begin empty for each export.
        fake_hid::Reset(script);
        // The numbers are part of what an input means: reordering the cases makes a kept input
        // exercise other exports.
        switch (in.ConsumeIntegralInRange(0, 11)) {
            case 0: CheckLibVer(in); break;
            case 1: CheckDeviceCount(in, script); break;
            case 2: CheckTextByIndex(in, script, Op::SerialNumber); break;
            case 3: CheckTextByIndex(in, script, Op::Product); break;
            case 4: CheckGetIndex(in, script); break;
            case 5: CheckDescriptionBySerial(in, script); break;
            case 6: CheckPort(in, script); break;
            case 7: CheckDeviceType(in, script); break;
            case 8: CheckOpen(in, script); break;
            case 9: CheckClose(in, script); break;
            case 10: CheckWrite(in, script); break;
            default: CheckRead(in, script); break;
        }
    }
    // Reached only when every check held, since a broken promise aborts the process.
    return 0;
}

// The library's text operations: the bounded text check, the bounded
// formatted write and the bounded compare. Texts read by them sit in blocks
// of their exact size, so a read past what they may look at shows; the
// formatted write goes into a buffer between guard bytes.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "text.h"

namespace {

using fuzz_support::GuardedBuffer;
using tlx8::FormatOutcome;

constexpr size_t kTextLimit = 127;

std::unique_ptr<char[]> ExactBlock(const std::vector<char>& bytes) {
    auto block = std::make_unique<char[]>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), block.get());
    return block;
}

// Passes a text with a terminator within its first 127 bytes, and reads no
// byte past that terminator nor past the 127th.
void CheckTextArgument(FuzzedDataProvider& in) {
    if (in.ConsumeIntegralInRange(0, 15) == 0) {
        REQUIRE(!tlx8::CheckTextArgument(nullptr));
        return;
    }
    std::vector<char> bytes = in.ConsumeBytes<char>(in.ConsumeIntegralInRange<size_t>(0, 200));
    const auto zero = std::find(bytes.begin(), bytes.end(), '\0');
    if (zero != bytes.end()) {
        bytes.erase(zero + 1, bytes.end());  // the block ends at the terminator
    } else if (bytes.size() < kTextLimit) {
        // Terminated at the end, or filled up to 127 bytes without a terminator.
        if (in.ConsumeBool())
            bytes.push_back('\0');
        else
            bytes.resize(kTextLimit, 'x');
    }
    if (bytes.size() > kTextLimit) bytes.resize(kTextLimit);  // no terminator in the first 127: it ends there
    const bool terminated = std::find(bytes.begin(), bytes.end(), '\0') != bytes.end();
    const std::unique_ptr<char[]> text = ExactBlock(bytes);
    REQUIRE(tlx8::CheckTextArgument(text.get()) == terminated);
}

std::string Decimal(int value) { return std::to_string(value); }

// Writes at most capacity - 1 characters and a terminator, nothing after it,
// and nothing at all for a capacity of 0 or above 0x7FFFFFFF.
void CheckFormatIntoBuffer(FuzzedDataProvider& in) {
    const uint32_t capacity = in.ConsumeBool()   ? in.ConsumeIntegralInRange<uint32_t>(0, 300)
                              : in.ConsumeBool() ? 0x7FFFFFFEu + in.ConsumeIntegralInRange<uint32_t>(0, 3)
                                                 : in.ConsumeIntegral<uint32_t>();
    const bool nullDest = in.ConsumeIntegralInRange(0, 15) == 0;
    const int numbers[4] = {in.ConsumeIntegral<int>(), in.ConsumeIntegral<int>(), in.ConsumeIntegral<int>(),
                            in.ConsumeIntegral<int>()};
    const uint8_t fill = in.ConsumeIntegral<uint8_t>();
    const int form = in.ConsumeIntegralInRange(0, 2);
    const std::string text = in.ConsumeRandomLengthString(400).c_str();

    std::string expected;
    switch (form) {
        case 0: expected = text; break;
        case 1:
            expected = text + Decimal(numbers[0]) + "." + Decimal(numbers[1]) + "." + Decimal(numbers[2]) + "." +
                       Decimal(numbers[3]);
            break;
        default: expected = "[" + Decimal(numbers[0]) + "]" + text; break;
    }
    // The buffer has the capacity it is said to have, or room enough for the whole text and a few bytes more.
    GuardedBuffer dest(std::min<size_t>(capacity, expected.size() + 8), fill);
    char* const destination = nullDest ? nullptr : dest.text();
    FormatOutcome outcome = FormatOutcome::CapacityRefused;
    switch (form) {
        case 0: outcome = tlx8::FormatIntoBuffer(destination, capacity, "%s", text.c_str()); break;
        case 1:
            outcome = tlx8::FormatIntoBuffer(destination, capacity, "%s%d.%d.%d.%d", text.c_str(), numbers[0],
                                             numbers[1], numbers[2], numbers[3]);
            break;
        default: outcome = tlx8::FormatIntoBuffer(destination, capacity, "[%d]%s", numbers[0], text.c_str()); break;
    }

    if (nullDest || capacity == 0 || capacity > 0x7FFFFFFFu) {
        REQUIRE(outcome == FormatOutcome::CapacityRefused);
        REQUIRE(dest.UntouchedFrom(0));
        return;
    }
    const size_t written = std::min<size_t>(expected.size(), capacity - 1);
    REQUIRE(outcome == (expected.size() > capacity - 1 ? FormatOutcome::CutShort : FormatOutcome::WrittenWhole));
    REQUIRE(std::memcmp(dest.data(), expected.data(), written) == 0);
    REQUIRE(dest.data()[written] == 0);
    REQUIRE(dest.UntouchedFrom(written + 1));
}

// True exactly when the bounded bytes hold a terminated text equal to the
// other text; reads neither past the bound nor past the other's terminator.
void CheckEqualsBoundedText(FuzzedDataProvider& in) {
    const std::vector<char> bounded = in.ConsumeBytes<char>(in.ConsumeIntegralInRange<size_t>(0, 140));
    const auto zero = std::find(bounded.begin(), bounded.end(), '\0');
    const std::string held(bounded.begin(), zero);
    // Often the bounded text itself, so that the equal case is common.
    std::string other = in.ConsumeBool() ? held : std::string(in.ConsumeRandomLengthString(140).c_str());
    if (!other.empty() && in.ConsumeBool()) other.pop_back();

    std::vector<char> otherBytes(other.begin(), other.end());
    otherBytes.push_back('\0');
    const std::unique_ptr<char[]> boundedBlock = ExactBlock(bounded);
    const std::unique_ptr<char[]> otherBlock = ExactBlock(otherBytes);
    const bool equal =
        tlx8::EqualsBoundedText(boundedBlock.get(), static_cast<uint32_t>(bounded.size()), otherBlock.get());
    REQUIRE(equal == (zero != bounded.end() && held == other));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    for (int call = 0; call < 8 && in.remaining_bytes() > 0; ++call) {
        switch (in.ConsumeIntegralInRange(0, 2)) {
            case 0: CheckTextArgument(in); break;
            case 1: CheckFormatIntoBuffer(in); break;
            default: CheckEqualsBoundedText(in); break;
        }
    }
    return 0;
}

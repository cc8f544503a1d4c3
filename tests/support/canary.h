// Caller buffers with known bytes after the part a call may write, to catch
// writes past a terminator or a length.
#ifndef TLX8_TESTS_CANARY_H
#define TLX8_TESTS_CANARY_H

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <string>

template <size_t N>
struct CanaryBuffer {
    static constexpr char kFill = '\x5A';
    std::array<char, N> bytes;

    CanaryBuffer() { bytes.fill(kFill); }
    explicit CanaryBuffer(const char* initial) : CanaryBuffer() {
        std::memcpy(bytes.data(), initial, std::strlen(initial) + 1);
    }

    char* data() { return bytes.data(); }
    std::string text() const { return std::string(bytes.begin(), std::find(bytes.begin(), bytes.end(), '\0')); }
    // True when every byte from `from` on still holds the fill.
    bool untouchedFrom(size_t from) const {
        return std::all_of(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.end(),
                           [](char c) { return c == kFill; });
    }
};

#endif

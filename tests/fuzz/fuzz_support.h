// What every fuzz target shares: a broken promise stops the run (libFuzzer
// then keeps the input), and caller buffers between guard bytes.
#ifndef TLX8_TESTS_FUZZ_FUZZ_SUPPORT_H
#define TLX8_TESTS_FUZZ_FUZZ_SUPPORT_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace fuzz_support {

[[noreturn]] inline void Broken(const char* file, int line, const char* promise) {
    std::fprintf(stderr, "%s:%d: broken promise: %s\n", file, line, promise);
    std::abort();
}

}  // namespace fuzz_support

// Aborts, naming the promise, unless `promise` holds.
#define REQUIRE(promise)                                                    \
    do {                                                                    \
        if (!(promise)) fuzz_support::Broken(__FILE__, __LINE__, #promise); \
    } while (false)

namespace fuzz_support {

// A caller's buffer of `size` bytes, every byte and the guards on either
// side holding `fill`, so that a write outside it, or one inside it that
// should not have happened, shows.
class GuardedBuffer {
public:
    static constexpr size_t kGuard = 16;

    GuardedBuffer(size_t size, uint8_t fill) : bytes_(size + 2 * kGuard, fill), size_(size), fill_(fill) {}

    uint8_t* data() { return bytes_.data() + kGuard; }
    const uint8_t* data() const { return bytes_.data() + kGuard; }
    char* text() { return reinterpret_cast<char*>(data()); }
    const char* text() const { return reinterpret_cast<const char*>(data()); }
    size_t size() const { return size_; }
    uint8_t fill() const { return fill_; }

    bool GuardsIntact() const {
        const auto isFill = [this](uint8_t b) { return b == fill_; };
        return std::all_of(bytes_.begin(), bytes_.begin() + kGuard, isFill) &&
               std::all_of(bytes_.end() - kGuard, bytes_.end(), isFill);
    }
    // True when bytes `from` to the end of the buffer, and the guards, still hold the fill.
    bool UntouchedFrom(size_t from) const {
        return GuardsIntact() &&
               std::all_of(data() + std::min(from, size_), data() + size_, [this](uint8_t b) { return b == fill_; });
    }

private:
    std::vector<uint8_t> bytes_;
    size_t size_;
    uint8_t fill_;
};

// A caller's count or value location between two guards.
template <typename T>
struct GuardedValue {
    static constexpr T kGuard = static_cast<T>(0x5EC0DE5);
    explicit GuardedValue(T initial) : value(initial) {}
    T before = kGuard;
    T value;
    T after = kGuard;
    bool GuardsIntact() const { return before == kGuard && after == kGuard; }
};

}  // namespace fuzz_support

#endif

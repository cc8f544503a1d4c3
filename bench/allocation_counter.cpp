// The global operator new and delete of the benchmark programs: malloc and
// free, with a count of allocations on each thread.
#include "allocation_counter.h"

#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

// Each thread has its own counter, so the increment needs no atomic. The constant initial value
// means it is usable even when operator new runs during static initialization.
thread_local uint64_t tAllocations = 0;

// Counts the request before trying it, so one that fails is counted too. Returns null on failure
// and leaves it to the caller to throw or not.
void* AllocateOrNull(std::size_t size, std::size_t alignment) {
    ++tAllocations;
    // malloc may answer null for size 0, which Allocate would turn into bad_alloc, while operator
    // new must return a real pointer for an empty request.
    if (size == 0) size = 1;
    // malloc's own alignment is enough up to max_align_t. Above that the size is rounded up: 100
    // bytes at alignment 64 become 163 / 64 * 64 = 128.
    if (alignment <= alignof(std::max_align_t)) return std::malloc(size);
    // aligned_alloc wants a size that is a multiple of the alignment.
    return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
}

void* Allocate(std::size_t size, std::size_t alignment) {
    if (void* memory = AllocateOrNull(size, alignment)) return memory;
    throw std::bad_alloc();
}

}  // namespace

namespace tlx8_bench {

uint64_t AllocationsOnThisThread() { return tAllocations; }

}  // namespace tlx8_bench

constexpr std::size_t kPlain = alignof(std::max_align_t);

void* operator new(std::size_t size) { return Allocate(size, kPlain); }
void* operator new[](std::size_t size) { return Allocate(size, kPlain); }
// Goes past Allocate, because an exception leaving a noexcept function would end the program.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return AllocateOrNull(size, kPlain); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return AllocateOrNull(size, kPlain); }
void* operator new(std::size_t size, std::align_val_t alignment) {
    return Allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return Allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return AllocateOrNull(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return AllocateOrNull(size, static_cast<std::size_t>(alignment));
}

// malloc and aligned_alloc memory both go back through free, so the forms below can ignore size
// and alignment.
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, std::align_val_t, const std::nothrow_t&) noexcept { std::free(memory); }

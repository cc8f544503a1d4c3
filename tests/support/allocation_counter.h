// Counts the allocations this test program makes through operator new.
#ifndef TLX8_TESTS_HIDAPI_ALLOCATION_COUNTER_H
#define TLX8_TESTS_HIDAPI_ALLOCATION_COUNTER_H

#include <cstdint>

// Allocations made through the global operator new so far, on every thread.
uint64_t AllocationsSoFar();

#endif

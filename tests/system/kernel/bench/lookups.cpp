#include "lookups.h"

#include <hidapi.h>

#include <cwchar>
#include <stdexcept>
#include <vector>

#include "figures.h"
#include "library.h"

namespace kernel_bench {
namespace {

constexpr unsigned short kVendorId = 0x23E7;

// What a program without the library would do: walk the bus and compare.
bool NaiveWalkFinds(const std::wstring& serial) {
    hid_device_info* devices = hid_enumerate(kVendorId, 0);
    bool found = false;
    for (const hid_device_info* d = devices; d != nullptr && !found; d = d->next) {
        found = d->serial_number != nullptr && serial == d->serial_number;
    }
    hid_free_enumeration(devices);
    return found;
}

}  // namespace

void CompareLookups(int rounds) {
    // The library's first query walks the bus and makes its device list;
    // the figures are of the lookups after it, which a host makes all day.
    int32_t readers = 0;
    if (kernel_cases::Tlx8().GetDeviceCount(&readers, 0) != TLX8_OK) throw std::runtime_error("no readers");
    const std::string last = kernel_cases::SerialAt(readers - 1);
    const std::wstring wide(last.begin(), last.end());
    int32_t index = -1;
    std::vector<double> library;
    std::vector<double> naive;
    for (int round = 0; round < rounds; ++round) {
        Clock::time_point start = Clock::now();
        const int32_t code = kernel_cases::Tlx8().GetIndex(last.c_str(), &index);
        library.push_back(MicrosecondsBetween(start, Clock::now()));
        if (code != TLX8_OK || index != readers - 1) throw std::runtime_error("tlx8GetIndex lost " + last);
        start = Clock::now();
        if (!NaiveWalkFinds(wide)) throw std::runtime_error("the walk does not find " + last);
        naive.push_back(MicrosecondsBetween(start, Clock::now()));
    }
    const double ours = Median(library);
    const double walk = Median(naive);
    const std::string of = " of " + std::to_string(readers) + " readers";
    Row("lookup of the last" + of + ": tlx8GetIndex", Fixed(ours) + " us (median of " + std::to_string(rounds) + ")",
        "1/" + Fixed(walk / ours, 0) + " of the walk's time");
    Row("lookup of the last" + of + ": naive hid_enumerate walk",
        Fixed(walk / 1000, 2) + " ms (median of " + std::to_string(rounds) + ")",
        Fixed(walk / ours, 0) + "x the library");
}

}  // namespace kernel_bench

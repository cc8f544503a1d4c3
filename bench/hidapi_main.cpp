// The library over the hidapi HID layer, on the scripted hidapi of the
// hidapi layer's tests with N readers: bus walks, allocations and times per
// export, and `tlx8 list` replayed.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "allocation_counter.h"
#include "bench_main.h"
#include "export_pairs.h"
#include "fake_hid_api.h"
#include "read_path.h"

namespace {

using fake_hidapi::Api;
using fake_hidapi::Interface;
using tlx8_bench::Bound;
using tlx8_bench::PairName;
using tlx8_bench::Target;

constexpr int kManyReaders = 64;
// The reader that a hot-plug event plugs in or out; its path sorts after
// every other, so the others keep their indexes.
const char* const kPluggedPath = "/dev/hidraw99";

std::string ReaderPath(int number) { return "/dev/hidraw" + std::to_string(number); }

Interface Reader(const std::string& path, int number) {
    wchar_t serial[32];
    std::swprintf(serial, 32, L"TLX8-BENCH-%04d", number);
    return Interface{path, std::wstring(serial), std::wstring(L"Korvo TLX-8 MIFARE Reader"), 0x0008};
}

// The allocations of one walk of the scripted hidapi itself, as it is now.
uint64_t StandInAllocationsPerWalk() {
    const uint64_t before = AllocationsSoFar();
    Api().FreeEnumeration(Api().Enumerate(fake_hidapi::kVendorId));
    return AllocationsSoFar() - before;
}

uint64_t gStandInAllocationsPerWalk = 0;

// What is on the scripted bus; the scripted hidapi announces each change.
std::vector<Interface> gAttached;

bool Plugged() {
    return std::any_of(gAttached.begin(), gAttached.end(), [](const Interface& i) { return i.path == kPluggedPath; });
}

void Attach(int readers) {
    if (!Plugged() && gAttached.size() == static_cast<size_t>(readers)) return;
    gAttached.clear();
    for (int number = 0; number < readers; ++number) {
        const std::string path = ReaderPath(number);
        gAttached.push_back(Reader(path, number));
        // Every report written to a reader comes back as its next input report.
        Api().NodeAt(path).echoes = true;
    }
    Api().Plug(gAttached);
    gStandInAllocationsPerWalk = StandInAllocationsPerWalk();
}

// A reader plugged in, or out again: one event each call.
void HotPlug() {
    if (Plugged()) {
        gAttached.pop_back();
    } else {
        gAttached.push_back(Reader(kPluggedPath, 99));
    }
    Api().Plug(gAttached);
}

// What the scripted readers keep of every report written, let go.
void ForgetWrites() { Api().NodeAt(ReaderPath(0)).written.clear(); }

const tlx8_bench::HidLayer& HidapiLayer() {
    static const tlx8_bench::HidLayer layer = [] {
        tlx8_bench::HidLayer l;
        l.readerCounts = {1, 4, 16, kManyReaders};
        l.attach = Attach;
        l.hotPlug = HotPlug;
        l.walks = [] { return static_cast<uint64_t>(Api().Walks()); };
        l.standInAllocations = [](uint64_t walks) { return walks * gStandInAllocationsPerWalk; };
        l.beforeRoundTrip = ForgetWrites;
        l.readsWait = true;
        l.writesWakeReads = true;
        return l;
    }();
    return layer;
}

std::vector<Target> HidapiTargets(const tlx8_bench::RunRecorder& runs) {
    const auto counter = [&](const std::string& exportName, const char* name) {
        return runs.Counter(PairName(exportName, kManyReaders), name);
    };
    std::optional<double> libraryAllocations;
    std::optional<double> queryAllocations;
    for (const char* name :
         {"tlx8GetDeviceCount", "tlx8GetSerialNumber", "tlx8GetDescriptionByIndex", "tlx8GetIndex",
          "tlx8GetDescriptionBySerialNumber", "tlx8GetPort", "tlx8GetDeviceType", "tlx8Open+tlx8Close", "tlx8 list"}) {
        if (const std::optional<double> library = counter(name, "lib_allocs")) {
            libraryAllocations = std::max(libraryAllocations.value_or(0), *library);
        }
    }
    // The exports that make one HID query each.
    for (const char* name : {"tlx8GetDeviceCount", "tlx8GetSerialNumber", "tlx8GetDescriptionByIndex"}) {
        if (const std::optional<double> hid = counter(name, "allocs")) {
            queryAllocations = std::max(queryAllocations.value_or(0), *hid);
        }
    }
    std::optional<double> lookupMicroseconds = runs.Nanoseconds(PairName("tlx8GetIndex", kManyReaders));
    if (lookupMicroseconds) *lookupMicroseconds /= 1000;

    const std::string many = std::to_string(kManyReaders) + " readers";
    return {
        {"tlx8GetIndex of the last of " + many + ": bus walks per call", counter("tlx8GetIndex", "walks"),
         Bound::AtMost, 1, "walks"},
        {"the same right after a hot-plug event (a 65th reader in or out): bus walks per call",
         counter("tlx8GetIndex after hot-plug", "walks"), Bound::AtMost, 2, "walks"},
        {"tlx8 list of " + many + ": bus walks", counter("tlx8 list", "walks"), Bound::AtMost, 2, "walks"},
        {"tlx8 list of " + many + " right after a hot-plug event (a 65th in or out): bus walks",
         counter("tlx8 list after hot-plug", "walks"), Bound::AtMost, 2, "walks"},
        {"HID layer allocations per count or text query, " + many, queryAllocations, Bound::AtMost, 0, "allocations"},
        {"library allocations per export call beyond its HID calls', " + many, libraryAllocations, Bound::AtMost, 0,
         "allocations"},
        {"tlx8GetIndex of the last of " + many + ": time per call", lookupMicroseconds, Bound::Under, 50, "us"},
    };
}

}  // namespace

int main(int argc, char** argv) {
    tlx8_bench::RegisterExportPairs(HidapiLayer());
    tlx8_bench::RegisterReadPath(HidapiLayer());
    return tlx8_bench::RunBenchmarks(argc, argv, "the hidapi HID layer on a scripted hidapi", HidapiTargets);
}

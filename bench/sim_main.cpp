// The library over the simulated readers: what it adds to each HID call it
// wraps, and the read path on a reader that loops reports back.
#include <cstdio>
#include <string>
#include <vector>

#include "bench_main.h"
#include "constants.h"
#include "export_pairs.h"
#include "hid/KorvoUsbHid.h"
#include "read_path.h"

namespace {

using tlx8_bench::Bound;
using tlx8_bench::Target;

// The library's share over the HID calls, at most this many percent.
constexpr double kMaxOverheadPercent = 10;

// The simulated readers of this process: the default pair, or those that
// KORVO_HID_SIM_READERS describes.
int SimReaderCount() { return GetHidUsbDeviceCount(tlx8::DEVICE_FAMILY_ID, 0); }

const tlx8_bench::HidLayer& SimLayer() {
    static const tlx8_bench::HidLayer layer = [] {
        tlx8_bench::HidLayer l;
        l.readerCounts = {SimReaderCount()};
        l.attach = [](int) {};  // the set is fixed for the process
        l.readsWait = true;
        l.writesWakeReads = true;
        return l;
    }();
    return layer;
}

std::vector<Target> OverheadTargets(const tlx8_bench::RunRecorder& runs) {
    const int readers = SimLayer().readerCounts.front();
    std::vector<Target> targets;
    for (const char* name : {"tlx8GetDeviceCount", "tlx8GetSerialNumber", "tlx8GetDescriptionByIndex", "tlx8GetIndex",
                             "tlx8GetDescriptionBySerialNumber", "tlx8GetPort", "tlx8GetDeviceType",
                             "tlx8Open+tlx8Close", "tlx8 list"}) {
        targets.push_back({std::string(name) + ": what the library adds to its HID calls, " + std::to_string(readers) +
                               " simulated readers",
                           runs.Counter(tlx8_bench::PairName(name, readers), "share%"), Bound::AtMost,
                           kMaxOverheadPercent, "%"});
    }
    targets.push_back({"tlx8Write + tlx8Read round trip: what the library adds to its HID calls",
                       runs.Counter("round trip/manual_time", "share%"), Bound::AtMost, kMaxOverheadPercent, "%"});
    return targets;
}

}  // namespace

int main(int argc, char** argv) {
    if (SimReaderCount() < 1) {
        std::fprintf(stderr, "no simulated readers: KORVO_HID_SIM_READERS describes none\n");
        return 1;
    }
    tlx8_bench::RegisterExportPairs(SimLayer());
    tlx8_bench::RegisterReadPath(SimLayer());
    return tlx8_bench::RunBenchmarks(argc, argv, "the library over the simulated readers", OverheadTargets);
}

// The library over the simulated readers: what it adds to each HID call it
// wraps, and the read path on a reader that loops reports back.
#include <cstdio>
#include <vector>

#include "bench_main.h"
#include "constants.h"
#include "export_pairs.h"
#include "hid/KorvoUsbHid.h"
#include "read_path.h"

namespace {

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

}  // namespace

int main(int argc, char** argv) {
    if (SimReaderCount() < 1) {
        std::fprintf(stderr, "no simulated readers: KORVO_HID_SIM_READERS describes none\n");
        return 1;
    }
    tlx8_bench::RegisterExportPairs(SimLayer());
    tlx8_bench::RegisterReadPath(SimLayer());
    // The library's share of each call (share%) is shown, not held to a
    // target: a simulated call costs tens of nanoseconds, a real reader's
    // round trip microseconds to milliseconds.
    return tlx8_bench::RunBenchmarks(argc, argv, "the library over the simulated readers",
                                     [](const tlx8_bench::RunRecorder&) { return std::vector<tlx8_bench::Target>{}; });
}

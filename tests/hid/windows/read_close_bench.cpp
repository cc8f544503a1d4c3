// Figures of a read that waits on the Windows backend, on the scripted
// Windows HID API under Wine: how many waits it issues while it waits long,
// and how soon after HidUsbCloseDevice it has returned. Printed, not checked.
//
// Usage: windows_read_close_bench [ROUNDS [LONG_WAIT_MS]]
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "fake_win_hid_api.h"
#include "hid/KorvoUsbHid.h"

namespace {

using Clock = std::chrono::steady_clock;
using fake_winhid::Api;
using fake_winhid::Interface;

constexpr uint32_t kNoEnd = 600000;
const std::wstring kPath = L"\\\\?\\hid#vid_23e7&pid_0008#6&1a2b3c&0&0000#{4d1e55b2-f16f-11cf-88cb-001111000030}";

size_t Waits() {
    return Api().With(kPath, [](Interface& i) { return i.waitTimeouts.size(); });
}

struct Round {
    double closeToReturnUs;  // from the close's call to the read's return
    size_t waits;            // issued by the read
    HidStatus status;
};

// Opens the reader, starts a read, lets it wait `waitMs` once its wait has
// begun, and closes the reader.
Round CloseAWaitingRead(std::chrono::milliseconds waitMs) {
    uint32_t device = 0;
    if (HidUsbOpenDevice(&device, 0, fake_winhid::kVendorId, 0, 0) != KORVO_HID_OK) {
        std::fprintf(stderr, "the scripted reader could not be opened\n");
        std::exit(EXIT_FAILURE);
    }
    const size_t before = Waits();
    std::atomic<Clock::rep> returned{0};
    HidStatus status = KORVO_HID_FAILED;
    std::thread reader([&] {
        uint8_t buffer[64];
        int32_t count = 0;
        status = HidUsbRead(device, buffer, sizeof buffer, 0, &count, kNoEnd);
        returned = Clock::now().time_since_epoch().count();
    });
    while (Waits() == before) std::this_thread::yield();
    std::this_thread::sleep_for(waitMs);
    const Clock::time_point closed = Clock::now();
    HidUsbCloseDevice(device);
    reader.join();
    const Clock::time_point back{Clock::duration(returned.load())};
    return {std::chrono::duration<double, std::micro>(back - closed).count(), Waits() - before, status};
}

double Percentile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    const size_t at = std::min(values.size() - 1, static_cast<size_t>(fraction * static_cast<double>(values.size())));
    return values[at];
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    const int longWaitMs = argc > 2 ? std::max(0, std::atoi(argv[2])) : 1000;

    Api().Clear();
    GetHidUsbDeviceCount(fake_winhid::kVendorId, 0);
    Api().Add(Interface{kPath});

    const Round longRead = CloseAWaitingRead(std::chrono::milliseconds(longWaitMs));
    std::vector<double> latencies;
    size_t waits = 0;
    bool allNotOpen = longRead.status == KORVO_HID_NOT_OPEN;
    for (int i = 0; i < rounds; ++i) {
        const Round round = CloseAWaitingRead(std::chrono::milliseconds(1));
        latencies.push_back(round.closeToReturnUs);
        waits += round.waits;
        allNotOpen = allNotOpen && round.status == KORVO_HID_NOT_OPEN;
    }

    std::printf("read waiting %d ms, then closed: %zu wait(s) issued, returned %.1f us after the close\n", longWaitMs,
                longRead.waits, longRead.closeToReturnUs);
    std::printf(
        "%d reads closed while waiting: %.2f waits per read; close to return: median %.1f us, "
        "99th percentile %.1f us, max %.1f us\n",
        rounds, static_cast<double>(waits) / rounds, Percentile(latencies, 0.5), Percentile(latencies, 0.99),
        *std::max_element(latencies.begin(), latencies.end()));
    std::printf("every read ended with KORVO_HID_NOT_OPEN: %s\n", allNotOpen ? "yes" : "no");
    return allNotOpen ? EXIT_SUCCESS : EXIT_FAILURE;
}

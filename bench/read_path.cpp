/*
 * Benchmarks of writing a frame and reading it back, run through two tables of function pointers
 * of the same shape, one for the library's exports and one for the HID calls. The round trip keeps
 * both sides open and hands them to RunPaired as two callables. The two-thread benchmarks run once
 * per table: a helper thread sits in a read while the benchmark thread writes or closes, and the
 * time runs from just before that call to the moment the helper notes after its read.
 */
#include "read_path.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "constants.h"
#include "hid/KorvoUsbHid.h"
#include "paired_timing.h"
#include "tlx8.h"

namespace tlx8_bench {
namespace {

// A thousand milliseconds against the 0.2 of kSettle, so that a waiting read is ended by the write
// or the close and not by its own timeout.
constexpr uint32_t kTimeoutMs = 1000;
// How long a read is given to start waiting before the write or the close.
constexpr auto kSettle = std::chrono::microseconds(200);
// Iterations of the two-thread benchmarks, each of which sleeps kSettle.
constexpr benchmark::IterationCount kTwoThreadIterations = 100;

// A frame and the whole report it is sent as.
constexpr uint8_t kFrame[] = {0x02, 0x41, 0x42, 0x03, 0x5A};
// The leading bytes repeat kFrame and must change with it; the initializer leaves the rest of the
// report zero.
struct WholeReport {
    uint8_t bytes[tlx8::REPORT_SIZE] = {0x02, 0x41, 0x42, 0x03, 0x5A};
};

// How one side opens, writes, reads and closes.
struct Calls {
    const char* side;
    bool (*open)(uint32_t& device);
    void (*close)(uint32_t device);
    void (*write)(uint32_t device);
    // True when the read gave the frame (or, on the HID side, a report).
    bool (*read)(uint32_t device);
};

const Calls kExportCalls = {
    "export",
    [](uint32_t& device) { return tlx8Open(&device, 0) == TLX8_OK; },
    [](uint32_t device) { tlx8Close(device); },
    [](uint32_t device) {
        int32_t written = 0;
        benchmark::DoNotOptimize(tlx8Write(device, kFrame, sizeof kFrame, &written, kTimeoutMs));
    },
    [](uint32_t device) {
        uint8_t data[TLX8_REPORT_SIZE];
        int32_t received = 0;
        const bool framed = tlx8Read(device, data, sizeof data, &received, kTimeoutMs) == TLX8_OK &&
                            received == static_cast<int32_t>(sizeof kFrame);
        benchmark::ClobberMemory();
        return framed;
    },
};

const Calls kHidCalls = {
    "hid",
    [](uint32_t& device) { return HidUsbOpenDevice(&device, 0, tlx8::DEVICE_FAMILY_ID, 0, 0) == KORVO_HID_OK; },
    [](uint32_t device) { HidUsbCloseDevice(device); },
    [](uint32_t device) {
        static const WholeReport report;
        int32_t count = 0;
        benchmark::DoNotOptimize(HidUsbWrite(device, report.bytes, tlx8::REPORT_SIZE, 0, &count, kTimeoutMs));
    },
    [](uint32_t device) {
        uint8_t buffer[tlx8::REPORT_SIZE];
        int32_t count = 0;
        const bool read = HidUsbRead(device, buffer, sizeof buffer, 0, &count, kTimeoutMs) == KORVO_HID_OK;
        benchmark::ClobberMemory();
        return read;
    },
};

// A thread that makes one read at a time when asked, and notes when it returned.
class ReadOnOtherThread {
public:
    explicit ReadOnOtherThread(bool (*read)(uint32_t)) : read_(read), thread_([this] { Run(); }) {}
    // Waits for a read still under way, as the thread looks at stop_ only between reads.
    ~ReadOnOtherThread() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }
    ReadOnOtherThread(const ReadOnOtherThread&) = delete;
    ReadOnOtherThread& operator=(const ReadOnOtherThread&) = delete;

    // Starts one read on `device` and gives it time to start waiting.
    void Begin(uint32_t device) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            device_ = device;
            pending_ = true;
        }
        changed_.notify_all();
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return started_; });
        started_ = false;
        lock.unlock();
        // started_ is set just before the read is called, so it cannot tell that the read is
        // waiting yet; the pause covers that gap.
        std::this_thread::sleep_for(kSettle);
    }

    // Waits for the read to return; when it did.
    Clock::time_point End() {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return returned_; });
        // Cleared for the next read: each Begin needs its End before the next Begin, or an old
        // return would be taken for the new one.
        returned_ = false;
        return returnedAt_;
    }

private:
    void Run() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            changed_.wait(lock, [&] { return stop_ || pending_; });
            if (stop_) return;
            pending_ = false;
            started_ = true;
            const uint32_t device = device_;
            // Held through the read, the mutex would keep Begin from seeing started_ until the
            // read was over, and the write or close would come too late.
            lock.unlock();
            changed_.notify_all();
            read_(device);
            // Taken before locking, so that a wait for the mutex is not counted.
            const Clock::time_point at = Clock::now();
            lock.lock();
            returnedAt_ = at;
            returned_ = true;
            changed_.notify_all();
        }
    }

    bool (*read_)(uint32_t);
    std::mutex mutex_;
    std::condition_variable changed_;
    uint32_t device_ = 0;
    bool pending_ = false;
    bool started_ = false;
    bool returned_ = false;
    bool stop_ = false;
    Clock::time_point returnedAt_;
    // Declared last: members are initialised in this order, and Run uses the mutex and the flags
    // as soon as the thread starts.
    std::thread thread_;
};

// Each side on an open value of its own (on the simulated readers, a
// loopback of its own), in turn.
void RoundTrip(benchmark::State& state, const HidLayer& layer) {
    layer.attach(1);
    uint32_t exportDevice = 0;
    uint32_t hidDevice = 0;
    const bool opened = kExportCalls.open(exportDevice) && kHidCalls.open(hidDevice);
    // Only the trial below calls this, as calling an empty std::function throws. RunPaired gets
    // layer.beforeRoundTrip itself: any non-empty prepare, even one that does nothing, would make
    // it time the calls one by one.
    const std::function<void()> prepare = layer.beforeRoundTrip ? layer.beforeRoundTrip : [] {};
    const auto viaExport = [&] {
        kExportCalls.write(exportDevice);
        return kExportCalls.read(exportDevice);
    };
    const auto viaHid = [&] {
        kHidCalls.write(hidDevice);
        return kHidCalls.read(hidDevice);
    };
    const auto comesBack = [&](auto& roundTrip) {
        prepare();
        return roundTrip();
    };
    if (!opened) {
        state.SkipWithError("cannot open the reader");
    } else if (!comesBack(viaExport) || !comesBack(viaHid)) {
        state.SkipWithError("the report did not come back");
    } else {
        // A stand-in that keeps what is written allocates for it itself: its
        // allocations would be counted.
        RunPaired(state, layer, viaExport, viaHid, PairedOptions{layer.beforeRoundTrip, !layer.beforeRoundTrip});
    }
    // Reached on the skipped paths too; a side whose open was never tried still holds 0 and is not
    // closed.
    if (exportDevice != 0) kExportCalls.close(exportDevice);
    if (hidDevice != 0) kHidCalls.close(hidDevice);
}

void WokenRead(benchmark::State& state, const HidLayer& layer, const Calls& calls) {
    layer.attach(1);
    uint32_t device = 0;
    if (!calls.open(device)) {
        state.SkipWithError("cannot open the reader");
        return;
    }
    {
        // The inner block joins the helper thread before the device is closed.
        ReadOnOtherThread reader(calls.read);
        for (auto _ : state) {
            reader.Begin(device);
            const Clock::time_point writing = Clock::now();
            calls.write(device);
            state.SetIterationTime(std::chrono::duration<double>(reader.End() - writing).count());
        }
    }
    calls.close(device);
}

// Each iteration opens a device of its own, since the close being timed uses it up. The helper
// thread serves all iterations, so neither its creation nor the open is in the reported time. Time
// that the close spends after the read has returned is not counted either.
void CloseDuringRead(benchmark::State& state, const HidLayer& layer, const Calls& calls) {
    layer.attach(1);
    ReadOnOtherThread reader(calls.read);
    for (auto _ : state) {
        uint32_t device = 0;
        if (!calls.open(device)) {
            state.SkipWithError("cannot open the reader");
            return;
        }
        reader.Begin(device);
        const Clock::time_point closing = Clock::now();
        calls.close(device);
        state.SetIterationTime(std::chrono::duration<double>(reader.End() - closing).count());
    }
}

using Body = void (*)(benchmark::State&, const HidLayer&, const Calls&);

void Register(const char* name, const HidLayer& layer, Body body) {
    for (const Calls* calls : {&kExportCalls, &kHidCalls}) {
        const HidLayer* l = &layer;
        auto* benchmark =
            benchmark::RegisterBenchmark((std::string(name) + "/" + calls->side).c_str(),
                                         [l, calls, body](benchmark::State& state) { body(state, *l, *calls); });
        // The iteration count is fixed because the reported times leave out the kSettle sleep: a
        // count chosen from them alone could make the run very long. A hundred iterations sleep
        // for about 20 ms in all.
        benchmark->UseManualTime()->Iterations(kTwoThreadIterations);
    }
}

}  // namespace

void RegisterReadPath(const HidLayer& layer) {
    const HidLayer* l = &layer;
    benchmark::RegisterBenchmark("round trip", [l](benchmark::State& state) { RoundTrip(state, *l); })->UseManualTime();
    if (!layer.readsWait) return;
    if (layer.writesWakeReads) Register("read woken by a write", layer, WokenRead);
    Register("close during a read", layer, CloseDuringRead);
}

}  // namespace tlx8_bench

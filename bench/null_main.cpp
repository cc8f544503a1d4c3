// The library over a HID layer that only answers: the library's own cost per
// export, its frame extraction, and a check that no path through it allocates.
#include <benchmark/benchmark.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "allocation_counter.h"
#include "bench_main.h"
#include "export_pairs.h"
#include "null_hid.h"
#include "read_path.h"
#include "report_input.h"
#include "tlx8.h"

namespace {

using tlx8_bench::Bound;
using tlx8_bench::Target;

using Report = std::vector<uint8_t>;

// Fills up with zeros to exactly REPORT_SIZE, the size that the copies out of a Report rely on.
Report Padded(Report head) {
    head.resize(tlx8::REPORT_SIZE, 0);
    return head;
}

// With endAt, one byte is replaced by the end byte 0x03: Filled(0x11, 62) is 0x11 everywhere
// except at index 62. endAt must be below REPORT_SIZE; a negative one leaves the report uniform.
Report Filled(uint8_t byte, int endAt = -1) {
    Report report(tlx8::REPORT_SIZE, byte);
    if (endAt >= 0) report[static_cast<size_t>(endAt)] = 0x03;
    return report;
}

struct FrameCase {
    const char* name;
    Report report;
};

// Static because the registered benchmarks keep references to the cases and run long after
// RegisterFrameExtraction has returned.
const std::vector<FrameCase>& FrameCases() {
    static const std::vector<FrameCase> cases = {
        {"short frame", Padded({0x02, 0x41, 0x42, 0x03, 0x5A})},
        {"text, no end byte", Padded({0x41, 0x42, 0x43})},
        {"all zero", Padded({})},
        {"end byte at 62", Filled(0x11, 62)},
        {"every byte an end byte", Filled(0x03)},
        {"no end byte, no zero", Filled(0x41)},
    };
    return cases;
}

void RegisterFrameExtraction() {
    for (const FrameCase& frameCase : FrameCases()) {
        benchmark::RegisterBenchmark((std::string("ExtractFrame/") + frameCase.name).c_str(),
                                     [&frameCase](benchmark::State& state) {
                                         uint8_t report[tlx8::REPORT_SIZE];
                                         // Copies a full REPORT_SIZE bytes, which each case has
                                         // because Padded or Filled built it.
                                         std::memcpy(report, frameCase.report.data(), sizeof report);
                                         uint32_t length = 0;
                                         for (auto _ : state) {
                                             // Makes the compiler assume that the report may have
                                             // changed, so it cannot move the extraction out of
                                             // the loop or reuse an earlier result.
                                             benchmark::DoNotOptimize(report);
                                             benchmark::DoNotOptimize(tlx8::ExtractFrame(report, length));
                                             benchmark::DoNotOptimize(length);
                                         }
                                     });
    }
}

// One way through an export: the HID layer's answers, then the call.
struct Path {
    std::string name;
    std::function<void()> call;
    // With 4 readers the valid indexes are 0 to 3, so NULL-0003 is the last reader and index 4 the
    // first past the end.
    int32_t readers = 4;
    HidStatus failure = KORVO_HID_OK;
    // Must stay REPORT_SIZE bytes long, as PathsThatAllocate copies that many out of it.
    Report report = Padded({0x02, 0x41, 0x42, 0x03, 0x5A});
};

// Builds the list without calling the library. The helpers below return closures that capture
// their arguments by value, and the closures drop the status, since only allocations matter here.
std::vector<Path> EveryPath() {
    // The two buffers are static because the closures keep pointers to them after this function
    // returns.
    static char unterminated[TLX8_TEXT_LIMIT];
    std::memset(unterminated, 'X', sizeof unterminated);
    // A terminated string of TLX8_TEXT_LIMIT characters, one more than a text buffer of that size
    // can hold.
    static char longSerial[TLX8_TEXT_LIMIT + 1];
    std::memset(longSerial, 'S', TLX8_TEXT_LIMIT);
    longSerial[TLX8_TEXT_LIMIT] = '\0';

    // Serves both tlx8GetIndex and tlx8GetDeviceType, which share this signature.
    const auto serial = [](const char* serialNumber, int32_t (*lookup)(const char*, int32_t*)) {
        return [=] {
            int32_t value = 0;
            lookup(serialNumber, &value);
        };
    };
    // A null buffer selects a fresh local one at each call; otherwise the query writes into the
    // caller's.
    const auto text = [](int32_t (*query)(int32_t, uint16_t, char*), int32_t index, char* buffer) {
        return [=] {
            char own[TLX8_TEXT_LIMIT] = "";
            query(index, 0, buffer != nullptr ? buffer : own);
        };
    };
    // Device 1 is the number that the null HID layer gives out on open. That layer ignores the
    // number on reads and writes, so no open is needed first.
    const auto read = [](uint32_t length) {
        return [=] {
            uint8_t data[TLX8_REPORT_SIZE];
            int32_t received = 0;
            tlx8Read(1, data, length, &received, 0);
        };
    };
    // With count false the export gets a null pointer for its count. The bytes after the first
    // three are zero.
    const auto write = [](uint32_t length, bool count) {
        return [=] {
            const uint8_t data[TLX8_REPORT_SIZE + 1] = {0x02, 0x03, 0x00};
            int32_t written = 0;
            tlx8Write(1, data, length, count ? &written : nullptr, 0);
        };
    };
    const auto description = [](const char* serialNumber, char* buffer) {
        return [=] {
            char own[TLX8_TEXT_LIMIT] = "";
            tlx8GetDescriptionBySerialNumber(serialNumber, buffer != nullptr ? buffer : own);
        };
    };
    const auto port = [](const char* serialNumber) {
        return [=] {
            char text[TLX8_PORT_TEXT_SIZE] = "";
            tlx8GetPort(serialNumber, text);
        };
    };

    // Initializers follow the member order of Path, so an entry that sets a failure must spell out
    // the reader count too; members left out keep their defaults.
    std::vector<Path> paths = {
        {"tlx8LibVer",
         [] {
             char t[TLX8_TEXT_LIMIT];
             tlx8LibVer(t, sizeof t);
         }},
        {"tlx8LibVer, text cut short",
         [] {
             char t[8];
             tlx8LibVer(t, sizeof t);
         }},
        {"tlx8GetDeviceCount",
         [] {
             int32_t c = 0;
             tlx8GetDeviceCount(&c, 0);
         }},
        {"tlx8GetDeviceCount, none",
         [] {
             int32_t c = 0;
             tlx8GetDeviceCount(&c, 0);
         },
         0},
        {"tlx8GetDeviceCount, null count", [] { tlx8GetDeviceCount(nullptr, 0); }},
        {"tlx8GetSerialNumber", text(tlx8GetSerialNumber, 3, nullptr)},
        {"tlx8GetSerialNumber, past the last", text(tlx8GetSerialNumber, 4, nullptr)},
        {"tlx8GetSerialNumber, unterminated text", text(tlx8GetSerialNumber, 0, unterminated)},
        {"tlx8GetSerialNumber, HID failure", text(tlx8GetSerialNumber, 0, nullptr), 4, KORVO_HID_FAILED},
        {"tlx8GetDescriptionByIndex", text(tlx8GetDescriptionByIndex, 3, nullptr)},
        {"tlx8GetDescriptionByIndex, HID failure", text(tlx8GetDescriptionByIndex, 0, nullptr), 4, KORVO_HID_TIMEOUT},
        {"tlx8GetIndex", serial("NULL-0003", tlx8GetIndex)},
        {"tlx8GetIndex, not found", serial("ZZ", tlx8GetIndex)},
        {"tlx8GetIndex, HID failure", serial("NULL-0003", tlx8GetIndex), 4, KORVO_HID_INVALID_ARGUMENT},
        {"tlx8GetIndex, serial number too long", serial(longSerial, tlx8GetIndex)},
        {"tlx8GetIndex, null serial number", serial(nullptr, tlx8GetIndex)},
        {"tlx8GetIndex, null index", [] { tlx8GetIndex("NULL-0000", nullptr); }},
        {"tlx8GetDescriptionBySerialNumber", description("NULL-0002", nullptr)},
        {"tlx8GetDescriptionBySerialNumber, not found", description("ZZ", nullptr)},
        {"tlx8GetDescriptionBySerialNumber, unterminated text", description("NULL-0002", unterminated)},
        {"tlx8GetPort", port("NULL-0001")},
        {"tlx8GetPort, not found", port("ZZ")},
        {"tlx8GetPort, null serial number", port(nullptr)},
        {"tlx8GetDeviceType", serial("NULL-0001", tlx8GetDeviceType)},
        {"tlx8GetDeviceType, not found", serial("ZZ", tlx8GetDeviceType)},
        {"tlx8Open",
         [] {
             uint32_t d = 0;
             tlx8Open(&d, 0);
         }},
        {"tlx8Open, HID failure",
         [] {
             uint32_t d = 0;
             tlx8Open(&d, 0);
         },
         4, KORVO_HID_TOO_MANY_OPEN},
        {"tlx8Close", [] { tlx8Close(1); }},
        {"tlx8Close, HID failure", [] { tlx8Close(1); }, 4, KORVO_HID_NOT_OPEN},
        {"tlx8Write", write(5, true)},
        {"tlx8Write, no count", write(64, false)},
        {"tlx8Write, length 65", write(65, true)},
        {"tlx8Write, HID failure", write(5, true), 4, KORVO_HID_WRITE_FAILED},
        {"tlx8Read", read(64)},
        {"tlx8Read, length 65", read(65)},
        {"tlx8Read, HID failure", read(64), 4, KORVO_HID_READ_FAILED},
    };
    // Further inputs for tlx8Read. All are read with length 2, so these paths differ only in the
    // report that the HID layer places.
    const std::vector<std::pair<const char*, Report>> reports = {
        {"text", Padded({0x41, 0x42})},
        {"empty frame", Padded({})},
        {"frame longer than length", Padded({0x02, 0x03, 0x41})},
        {"end byte at 63", Filled(0x11, 63)},
        {"no end byte, no zero", Filled(0x41)},
    };
    for (const auto& [name, report] : reports) {
        Path path{std::string("tlx8Read, ") + name, read(2)};
        path.report = report;
        paths.push_back(path);
    }
    return paths;
}

// Runs each path once, not timed; the allocations on this thread are the
// library's, as the null HID layer makes none.
std::vector<std::string> PathsThatAllocate(size_t& pathCount) {
    // Building the paths allocates for names, closures and reports, so it is finished before the
    // first count is taken.
    std::vector<Path> paths = EveryPath();
    pathCount = paths.size();
    std::vector<std::string> allocating;
    for (const Path& path : paths) {
        // Readers, failure and report are all set again for each path, so no path inherits the
        // settings of the one before.
        null_hid::Settings& settings = null_hid::Current();
        settings.readers = path.readers;
        settings.failure = path.failure;
        std::memcpy(settings.report, path.report.data(), sizeof settings.report);
        // Only the call stands between the two readings; the push_back, which may allocate itself,
        // comes after the second. Memory taken straight from malloc does not show, because only
        // operator new counts.
        const uint64_t before = AllocationsSoFar();
        path.call();
        if (AllocationsSoFar() != before) allocating.push_back(path.name);
    }
    // Clears the last path's failure and report, which would otherwise carry over into the
    // benchmarks. Readers goes back to 0 until a benchmark attaches some.
    null_hid::Current() = null_hid::Settings{};
    return allocating;
}

// Static because RegisterExportPairs keeps the layer's address in its benchmarks. With hotPlug
// left empty, it registers no pairs after a hot-plug.
const tlx8_bench::HidLayer& NullLayer() {
    static const tlx8_bench::HidLayer layer = [] {
        tlx8_bench::HidLayer l;
        // 64 is also kMaxReaders, so a larger count here needs a larger table of serial numbers.
        l.readerCounts = {1, 64};
        l.attach = [](int readers) { null_hid::Current().readers = readers; };
        return l;
    }();
    return layer;
}

}  // namespace

int main(int argc, char** argv) {
    size_t pathCount = 0;
    // Runs before the command line is parsed, so the paths are tried whatever the benchmark flags
    // say, even when benchmarks are only listed.
    const std::vector<std::string> allocating = PathsThatAllocate(pathCount);
    for (const std::string& name : allocating) std::printf("allocates: %s\n", name.c_str());

    // Registration has to come before RunBenchmarks, which runs what is registered by then.
    RegisterFrameExtraction();
    tlx8_bench::RegisterExportPairs(NullLayer());
    tlx8_bench::RegisterReadPath(NullLayer());
    // The target comes from the path check, not from the recorded runs, so the argument is
    // ignored. It is printed only if some benchmark ran, and an allocating path does not change
    // the exit status. The captured locals outlive the call.
    return tlx8_bench::RunBenchmarks(argc, argv, "the library alone, on a null HID layer", [&](const auto&) {
        return std::vector<Target>{
            {"paths through the library that allocate, of " + std::to_string(pathCount) + " tried",
             static_cast<double>(allocating.size()), Bound::AtMost, 0, "paths"},
        };
    });
}

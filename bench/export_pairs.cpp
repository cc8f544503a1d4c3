#include "export_pairs.h"

#include <benchmark/benchmark.h>

#include <cstring>

#include "constants.h"
#include "hid/KorvoUsbHid.h"
#include "hid_calls.h"
#include "list_replay.h"
#include "paired_timing.h"
#include "tlx8.h"

namespace tlx8_bench {
namespace {

constexpr uint32_t kCapacity = tlx8::TEXT_BUFFER_SIZE;

// The reader that every call of a pair asks for: the last one, which a
// lookup by serial number reaches after all the others.
struct Subject {
    int32_t lastIndex = 0;
    char lastSerial[TLX8_TEXT_LIMIT] = "";
};

using Side = void (*)(const Subject&);

// The text of the last reader, through an export or through the HID call it makes.
template <decltype(&tlx8GetSerialNumber) query>
void TextOfLast(const Subject& subject) {
    char text[TLX8_TEXT_LIMIT];
    text[0] = '\0';
    benchmark::DoNotOptimize(query(subject.lastIndex, 0, text));
    benchmark::ClobberMemory();
}

template <decltype(&GetHidUsbDeviceSerialNumber) query>
void HidTextOfLast(const Subject& subject) {
    char text[TLX8_TEXT_LIMIT];
    text[0] = '\0';
    benchmark::DoNotOptimize(query(subject.lastIndex, tlx8::DEVICE_FAMILY_ID, 0, text, kCapacity));
    benchmark::ClobberMemory();
}

// A lookup by the last reader's serial number that stores a number.
template <decltype(&tlx8GetIndex) lookup>
void LookUpLast(const Subject& subject) {
    int32_t value = 0;
    benchmark::DoNotOptimize(lookup(subject.lastSerial, &value));
    benchmark::DoNotOptimize(value);
}

// A lookup by the last reader's serial number that writes a text.
template <decltype(&tlx8GetPort) lookup, size_t textSize>
void TextByLastSerial(const Subject& subject) {
    char text[textSize];
    text[0] = '\0';
    benchmark::DoNotOptimize(lookup(subject.lastSerial, text));
    benchmark::ClobberMemory();
}

// What a lookup of the last reader asks the HID layer.
void SerialNumbersUpToLast(const Subject& subject) { SerialNumbersUpTo(subject.lastIndex); }

struct ExportPair {
    const char* name;
    const char* hidCalls;  // what the HID side calls, for the label
    Side viaExport;
    Side viaHid;
};

const ExportPair kPairs[] = {
    {"tlx8GetDeviceCount", "GetHidUsbDeviceCount",
     [](const Subject&) {
         int32_t count = 0;
         benchmark::DoNotOptimize(tlx8GetDeviceCount(&count, 0));
         benchmark::DoNotOptimize(count);
     },
     [](const Subject&) { benchmark::DoNotOptimize(GetHidUsbDeviceCount(tlx8::DEVICE_FAMILY_ID, 0)); }},
    {"tlx8GetSerialNumber", "GetHidUsbDeviceSerialNumber(last)", TextOfLast<tlx8GetSerialNumber>,
     HidTextOfLast<GetHidUsbDeviceSerialNumber>},
    {"tlx8GetDescriptionByIndex", "GetHidUsbDeviceProduct(last)", TextOfLast<tlx8GetDescriptionByIndex>,
     HidTextOfLast<GetHidUsbDeviceProduct>},
    {"tlx8GetIndex", "GetHidUsbDeviceSerialNumber(0..last)", LookUpLast<tlx8GetIndex>, SerialNumbersUpToLast},
    {"tlx8GetDescriptionBySerialNumber", "GetHidUsbDeviceSerialNumber(0..last), GetHidUsbDeviceProduct(last)",
     TextByLastSerial<tlx8GetDescriptionBySerialNumber, TLX8_TEXT_LIMIT>,
     [](const Subject& s) {
         SerialNumbersUpToLast(s);
         HidTextOfLast<GetHidUsbDeviceProduct>(s);
     }},
    {"tlx8GetPort", "GetHidUsbDeviceSerialNumber(0..last)", TextByLastSerial<tlx8GetPort, TLX8_PORT_TEXT_SIZE>,
     SerialNumbersUpToLast},
    {"tlx8GetDeviceType", "GetHidUsbDeviceSerialNumber(0..last)", LookUpLast<tlx8GetDeviceType>, SerialNumbersUpToLast},
    {"tlx8Open+tlx8Close", "HidUsbOpenDevice(last), HidUsbCloseDevice",
     [](const Subject& s) {
         uint32_t device = 0;
         if (tlx8Open(&device, static_cast<uint32_t>(s.lastIndex)) == TLX8_OK) tlx8Close(device);
     },
     [](const Subject& s) {
         uint32_t device = 0;
         if (HidUsbOpenDevice(&device, 0, tlx8::DEVICE_FAMILY_ID, 0, static_cast<uint32_t>(s.lastIndex)) ==
             KORVO_HID_OK) {
             HidUsbCloseDevice(device);
         }
     }},
    {"tlx8 list", "its HID calls", [](const Subject&) { benchmark::DoNotOptimize(ListThroughExports(0)); },
     [](const Subject&) { benchmark::DoNotOptimize(ListThroughHidCalls(0)); }},
};

// Attaches `readers` readers and finds the last one's serial number.
bool Prepare(benchmark::State& state, const HidLayer& layer, Subject& subject) {
    const int readers = static_cast<int>(state.range(0));
    layer.attach(readers);
    subject.lastIndex = readers - 1;
    if (GetHidUsbDeviceCount(tlx8::DEVICE_FAMILY_ID, 0) != readers ||
        GetHidUsbDeviceSerialNumber(subject.lastIndex, tlx8::DEVICE_FAMILY_ID, 0, subject.lastSerial, kCapacity) !=
            KORVO_HID_OK) {
        state.SkipWithError("the HID layer does not list the readers attached");
        return false;
    }
    return true;
}

void RunPair(benchmark::State& state, const HidLayer& layer, const ExportPair& pair) {
    Subject subject;
    if (!Prepare(state, layer, subject)) return;
    RunPaired(
        state, layer, [&] { pair.viaExport(subject); }, [&] { pair.viaHid(subject); });
    state.SetLabel(pair.hidCalls);
}

// A hot-plug event before each call: what the first call after a reader
// came or went costs, whatever the layer keeps between calls.
void RunPairAfterHotPlug(benchmark::State& state, const HidLayer& layer, const ExportPair& pair) {
    Subject subject;
    if (!Prepare(state, layer, subject)) return;
    RunPaired(
        state, layer, [&] { pair.viaExport(subject); }, [&] { pair.viaHid(subject); }, PairedOptions{layer.hotPlug});
    state.SetLabel(pair.hidCalls);
}

void Register(const std::string& name, int readers, std::function<void(benchmark::State&)> body) {
    benchmark::RegisterBenchmark(name.c_str(), std::move(body))->Arg(readers)->ArgName("readers")->UseManualTime();
}

}  // namespace

std::string PairName(const std::string& exportName, int readers) {
    return exportName + "/readers:" + std::to_string(readers) + "/manual_time";
}

void RegisterExportPairs(const HidLayer& layer) {
    const HidLayer* l = &layer;
    for (const ExportPair& pair : kPairs) {
        for (const int readers : layer.readerCounts) {
            Register(pair.name, readers, [l, &pair](benchmark::State& state) { RunPair(state, *l, pair); });
        }
    }
    if (!layer.hotPlug) return;
    for (const ExportPair& pair : kPairs) {
        const bool afterHotPlug =
            std::strcmp(pair.name, "tlx8GetIndex") == 0 || std::strcmp(pair.name, "tlx8 list") == 0;
        if (!afterHotPlug) continue;
        for (const int readers : layer.readerCounts) {
            Register(std::string(pair.name) + " after hot-plug", readers,
                     [l, &pair](benchmark::State& state) { RunPairAfterHotPlug(state, *l, pair); });
        }
    }
}

}  // namespace tlx8_bench

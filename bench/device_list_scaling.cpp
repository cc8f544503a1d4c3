// The HID layer's device list with many readers: one lookup by index (the
// last reader's serial number, among all readers and among those of one
// product), and a whole listing as `tlx8 list` makes it through the HID
// layer, at 64 to 4,096 readers. A lookup takes the same time at every size;
// a listing's time per reader (items_per_second) stays flat.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "hid/common/device_list.h"

namespace {

using korvo_hid::DeviceInfo;

constexpr uint16_t kVendorId = 0x23E7;

// A fixed set of readers, half of product 0x0008 and half of 0x0009, never opened.
class ManyReaders : public korvo_hid::Backend {
public:
    explicit ManyReaders(int64_t readers) {
        for (int64_t i = 0; i < readers; ++i) {
            DeviceInfo device;
            device.path = "/dev/hidraw" + std::to_string(i);
            device.vendorId = kVendorId;
            device.productId = i % 2 == 0 ? 0x0008 : 0x0009;
            device.serialNumber = L"TLX8-SCALE-" + std::to_wstring(i);
            device.product = L"Korvo TLX-8 MIFARE Reader";
            devices_.push_back(device);
        }
    }
    std::unique_ptr<korvo_hid::DeviceMonitor> WatchDevices() override {
        return std::make_unique<korvo_hid::FixedDevices>();
    }
    std::vector<DeviceInfo> Enumerate(uint16_t) override { return devices_; }
    HidStatus Open(const DeviceInfo&, std::unique_ptr<korvo_hid::Connection>&, korvo_hid::DeviceIdentity&) override {
        return KORVO_HID_FAILED;
    }

private:
    std::vector<DeviceInfo> devices_;
};

void LastReaderByIndex(benchmark::State& state, uint16_t productId) {
    ManyReaders backend(state.range(0));
    korvo_hid::DeviceList list(backend);
    const auto last = static_cast<int64_t>(list.Count(kVendorId, productId)) - 1;
    char text[126];
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            list.CopyDeviceText(last, kVendorId, productId, &DeviceInfo::serialNumber, text, sizeof text));
    }
}

void Listing(benchmark::State& state) {
    ManyReaders backend(state.range(0));
    korvo_hid::DeviceList list(backend);
    char text[126];
    for (auto _ : state) {
        const auto count = static_cast<int64_t>(list.Count(kVendorId, 0));
        for (int64_t index = 0; index < count; ++index) {
            list.CopyDeviceText(index, kVendorId, 0, &DeviceInfo::serialNumber, text, sizeof text);
            list.CopyDeviceText(index, kVendorId, 0, &DeviceInfo::product, text, sizeof text);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK_CAPTURE(LastReaderByIndex, every product, uint16_t{0})
    ->Name("device list: last reader by index/all")
    ->RangeMultiplier(4)
    ->Range(64, 4096);
BENCHMARK_CAPTURE(LastReaderByIndex, one product, uint16_t{0x0009})
    ->Name("device list: last reader by index/product 0009")
    ->RangeMultiplier(4)
    ->Range(64, 4096);
BENCHMARK(Listing)->Name("device list: every reader's texts")->RangeMultiplier(4)->Range(64, 4096);

}  // namespace

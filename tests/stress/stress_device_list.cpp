// The device list of the HID layer's operations under ThreadSanitizer: while
// threads count, read texts and look at another vendor, others open a device
// that another one has taken the path of, and so mark the list stale, again
// and again. Every answer is held to the fixed devices behind the list, and
// the list's walks and monitor, which are made one at a time, count without
// any lock of their own: two at once are a race that ThreadSanitizer reports.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "hid/KorvoUsbHid.h"
#include "hid/common/backend.h"

namespace {

using korvo_hid::DeviceInfo;

constexpr uint16_t kVendorId = 0x23E7;
constexpr uint16_t kOtherVendorId = 0x1234;
constexpr int kRounds = 4000;

DeviceInfo Device(const char* path, uint16_t vendorId, uint16_t productId, const wchar_t* serialNumber) {
    DeviceInfo device;
    device.path = path;
    device.vendorId = vendorId;
    device.productId = productId;
    device.serialNumber = serialNumber;
    return device;
}

class IdleConnection : public korvo_hid::Connection {
public:
    HidStatus Write(const uint8_t*, uint32_t, uint8_t, uint32_t, int32_t&) override { return KORVO_HID_FAILED; }
    HidStatus Read(uint8_t*, uint32_t, uint32_t, int32_t&) override { return KORVO_HID_FAILED; }
    void Close() override {}
};

// Three readers of the vendor, in index order A, B, C, and one device of
// another vendor. Whoever opens C reaches another reader at its path.
class ChurningBackend : public korvo_hid::Backend {
public:
    std::unique_ptr<korvo_hid::DeviceMonitor> WatchDevices() override { return std::make_unique<Monitor>(); }
    std::vector<DeviceInfo> Enumerate(uint16_t) override {
        ++walks;
        return {Device("c", kVendorId, 8, L"C"), Device("m", kOtherVendorId, 8, L"M"), Device("a", kVendorId, 9, L"A"),
                Device("b", kVendorId, 8, L"B")};
    }
    HidStatus Open(const DeviceInfo& device, std::unique_ptr<korvo_hid::Connection>& connection,
                   korvo_hid::DeviceIdentity& opened) override {
        opened = {device.vendorId, device.productId, device.serialNumber == L"C" ? L"C-2" : device.serialNumber};
        connection = std::make_unique<IdleConnection>();
        return KORVO_HID_OK;
    }

    int walks = 0;  // only ever counted within the list's lock

private:
    // Now and then says that devices came or went.
    class Monitor : public korvo_hid::DeviceMonitor {
    public:
        bool Changed() override { return ++asked_ % 64 == 0; }

    private:
        int asked_ = 0;  // as `walks`
    };
};

std::atomic<int> broken{0};

void Check(bool kept, const char* promise) {
    if (kept) return;
    if (broken++ < 20) std::fprintf(stderr, "broken promise: %s\n", promise);
}

std::string SerialAt(int32_t index) {
    char text[16];
    std::memset(text, 'X', sizeof text);
    if (GetHidUsbDeviceSerialNumber(index, kVendorId, 0, text, sizeof text) != KORVO_HID_OK) return "none";
    return text;
}

}  // namespace

korvo_hid::Backend& korvo_hid::TheBackend() {
    static ChurningBackend backend;
    return backend;
}

int main() {
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t) {
        threads.emplace_back([] {
            for (int i = 0; i < kRounds; ++i) {
                Check(GetHidUsbDeviceCount(kVendorId, 0) == 3, "three readers counted");
                Check(GetHidUsbDeviceCount(kVendorId, 8) == 2, "two readers of product 8 counted");
            }
        });
    }
    threads.emplace_back([] {
        for (int i = 0; i < kRounds; ++i) {
            Check(SerialAt(0) == "A" && SerialAt(1) == "B" && SerialAt(2) == "C", "the readers' texts by index");
            Check(SerialAt(3) == "none", "no reader past the last");
        }
    });
    threads.emplace_back([] {
        // The list holds one vendor's walk: asking for another walks again.
        for (int i = 0; i < kRounds; ++i)
            Check(GetHidUsbDeviceCount(kOtherVendorId, 0) == 1, "another vendor's device");
    });
    for (int t = 0; t < 2; ++t) {
        threads.emplace_back([] {
            for (int i = 0; i < kRounds; ++i) {
                uint32_t device = 0;
                Check(HidUsbOpenDevice(&device, 0, kVendorId, 0, 2) == KORVO_HID_NO_DEVICE,
                      "another reader at C's path is not opened");
                Check(HidUsbOpenDevice(&device, 0, kVendorId, 0, 0) == KORVO_HID_OK, "A opened");
                Check(HidUsbCloseDevice(device) == KORVO_HID_OK, "A closed");
            }
        });
    }
    for (std::thread& thread : threads) thread.join();

    // An open of C marks the list stale: the next query walks again.
    const ChurningBackend& backend = static_cast<ChurningBackend&>(korvo_hid::TheBackend());
    Check(GetHidUsbDeviceCount(kVendorId, 0) == 3, "three readers counted");
    const int walks = backend.walks;
    uint32_t device = 0;
    Check(HidUsbOpenDevice(&device, 0, kVendorId, 0, 2) == KORVO_HID_NO_DEVICE, "C not opened");
    Check(GetHidUsbDeviceCount(kVendorId, 0) == 3, "three readers counted");
    Check(backend.walks > walks, "walked again after the open that marked the list stale");

    if (broken > 0) {
        std::fprintf(stderr, "%d broken promises\n", broken.load());
        return EXIT_FAILURE;
    }
    std::printf("device list: %d walks, no broken promise\n", backend.walks);
    return EXIT_SUCCESS;
}

// A scripted stand-in for hidapi behind the hidapi backend's seam: it lists
// the interfaces a test describes and plays each device node's script.
#ifndef TLX8_TESTS_HIDAPI_FAKE_HID_API_H
#define TLX8_TESTS_HIDAPI_FAKE_HID_API_H

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "hid/hidapi/hid_api.h"

namespace fake_hidapi {

using korvo_hid::NodeState;

constexpr uint16_t kVendorId = 0x23E7;

// One HID interface as hid_enumerate lists it. A missing text is a null string.
struct Interface {
    std::string path;
    std::optional<std::wstring> serialNumber = std::wstring(L"SERIAL");
    std::optional<std::wstring> product = std::wstring(L"Reader");
    uint16_t productId = 0x0008;
    uint16_t vendorId = kVendorId;
};

// What one hid_read_timeout returns: a report, nothing in time (0) or -1.
struct ReadStep {
    int result;
    std::vector<uint8_t> report;
    static ReadStep Report(std::vector<uint8_t> bytes) {
        return ReadStep{static_cast<int>(bytes.size()), std::move(bytes)};
    }
    static ReadStep Nothing() { return ReadStep{0, {}}; }
    static ReadStep Error() { return ReadStep{-1, {}}; }
};

// A device node: its state, and what calls on a device opened there return.
// Devices opened there take `mutex` around each call; a test that scripts
// the node while devices are in use takes it too.
struct Node {
    std::mutex mutex;
    NodeState state = NodeState::Present;
    bool refusesOpen = false;  // open fails although the node is there
    // What each hid_write returns; when none is left, the whole length.
    std::deque<int> writeResults;
    // What each hid_read_timeout returns; when none is left, nothing in time.
    std::deque<ReadStep> reads;

    std::vector<std::vector<uint8_t>> written;  // every buffer handed to hid_write
    std::atomic<int> readCalls{0};
    std::atomic<int> openDevices{0};
};

// Safe to call from several threads at once, as the HID layer does.
class FakeHidApi : public korvo_hid::HidApi {
public:
    hid_device_info* Enumerate(uint16_t vendorId) override;
    void FreeEnumeration(hid_device_info* devices) override;
    std::unique_ptr<korvo_hid::HidApiDevice> OpenPath(const std::string& path) override;
    NodeState Probe(const std::string& path) override;

    std::vector<Interface> interfaces;  // what enumeration lists
    Node& NodeAt(const std::string& path);
    void Clear();
    size_t ListsNotFreed() const { return lists_.size(); }

private:
    struct Listing;
    Node& NodeLocked(const std::string& path);
    std::mutex mutex_;  // the maps below
    std::map<std::string, std::shared_ptr<Node>> nodes_;
    std::map<hid_device_info*, std::shared_ptr<Listing>> lists_;
};

// The fake behind this test program's HID layer.
FakeHidApi& Api();

}  // namespace fake_hidapi

#endif

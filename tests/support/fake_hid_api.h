// A scripted stand-in for hidapi behind the hidapi backend's seam: it lists
// the interfaces a test describes, announces their changes to the device
// monitor, and plays each device node's script. Like hidraw, a read waits
// for input up to its timeout, or until its device is woken; input reaches
// every device open on the node.
#ifndef TLX8_TESTS_HIDAPI_FAKE_HID_API_H
#define TLX8_TESTS_HIDAPI_FAKE_HID_API_H

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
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

// What one read of the node returns at once: a report, nothing (0) or -1.
struct ReadStep {
    int result;
    std::vector<uint8_t> report;
    static ReadStep Report(std::vector<uint8_t> bytes) {
        return ReadStep{static_cast<int>(bytes.size()), std::move(bytes)};
    }
    static ReadStep Nothing() { return ReadStep{0, {}}; }
    static ReadStep Error() { return ReadStep{-1, {}}; }
};

// A device node and the device behind it. Its script is set while no call
// is under way on it; the calls of devices opened there, and the methods,
// may come from any thread.
struct Node {
    // The script.
    NodeState state = NodeState::Present;  // what a probe finds; Missing also fails every call
    bool refusesOpen = false;              // open fails although the node is there
    bool echoes = false;                   // every report written comes back as input
    // What each hid_write returns; when none is left, the whole length.
    std::deque<int> writeResults;
    // What each read returns without waiting; when none is left,
    // it waits for input.
    std::deque<ReadStep> reads;

    // Unplugs the device: every call on it fails, with the kernel's sign of
    // a removed device when `kernelSays`. The node itself stays for
    // `nodeOutlivesProbes` probes, or for good when that is negative.
    void Unplug(bool kernelSays, int nodeOutlivesProbes);
    // Holds every read that starts waiting until ReleaseReads(), or until
    // input comes or the device is unplugged, even once woken: a read slow
    // to come back.
    void HoldReads();
    void ReleaseReads();
    // Returns once a read waits on the node.
    void AwaitWaitingRead();

    // What happened.
    std::vector<std::vector<uint8_t>> written;  // every buffer written to the node
    std::atomic<int> readCalls{0};
    std::atomic<int> longestReadWaitMs{0};
    std::atomic<int> readsEndedByWake{0};
    std::atomic<int> openDevices{0};
    std::atomic<int> probes{0};
    std::atomic<int> writesWhileAReadWaited{0};
    std::atomic<bool> twoReadsOrTwoWritesAtOnce{false};  // on one device

    // The fake's own state, under `mutex`.
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::vector<uint8_t>> input;
    bool removed = false;
    bool removalSignalled = false;
    int probesBeforeGone = -1;
    bool holding = false;
    int waitingReads = 0;
    bool Failing() const { return removed || state == NodeState::Missing; }
};

class FakeHidApi : public korvo_hid::HidApi {
public:
    std::unique_ptr<korvo_hid::DeviceMonitor> WatchDevices() override;
    hid_device_info* Enumerate(uint16_t vendorId) override;
    void FreeEnumeration(hid_device_info* devices) override;
    std::unique_ptr<korvo_hid::HidApiDevice> OpenPath(const std::string& path) override;
    NodeState Probe(const std::string& path) override;

    // Puts these interfaces on the bus in place of those there, and has the
    // monitor announce it, as plugging readers in and out does.
    void Plug(std::vector<Interface> interfaces);
    // Has the monitor announce a change without one.
    void AnnounceChange() { changeAnnounced_ = true; }
    // Runs `action` at the start of the next open of a node.
    void BeforeNextOpen(std::function<void()> action);

    Node& NodeAt(const std::string& path);
    // Nothing on the bus, no nodes, no lists; announced.
    void Clear();
    size_t ListsNotFreed() const;
    int Walks() const { return walks_; }
    bool WalkedBeforeWatching() const { return walkedBeforeWatching_; }

private:
    struct Listing;
    mutable std::mutex mutex_;
    std::vector<Interface> interfaces_;
    std::map<std::string, std::shared_ptr<Node>> nodes_;
    std::map<hid_device_info*, std::shared_ptr<Listing>> lists_;
    std::function<void()> beforeOpen_;
    std::atomic<bool> changeAnnounced_{false};
    std::atomic<int> monitors_{0};
    std::atomic<int> walks_{0};
    std::atomic<bool> walkedBeforeWatching_{false};

    std::shared_ptr<Node> SharedNode(const std::string& path);  // held lock
};

// The fake behind this test program's HID layer.
FakeHidApi& Api();

}  // namespace fake_hidapi

#endif

/*
 * Keeps a HID bus in memory and plays it to the hidapi backend. Tests put interfaces on it with
 * Plug() and script nodes through NodeAt(); the backend walks the list, opens a path, and reads or
 * writes the device it gets. Devices opened on one path share one Node, whose mutex and condition
 * variable carry input, unplugging and wakes between threads. FakeHidApi's own mutex guards the
 * interfaces, nodes and lists, and where both locks are needed it is taken first.
 */
#include "fake_hid_api.h"

#include <algorithm>
#include <chrono>

#include "hid/hidapi/hidapi_backend.h"

namespace fake_hidapi {
namespace {

// The pointer leads into the optional's own buffer, so it holds only while that text stays in
// place and unchanged.
wchar_t* TextOrNull(std::optional<std::wstring>& text) { return text ? text->data() : nullptr; }

// Points `entry` into `interface`'s strings.
void Describe(Interface& interface, hid_device_info& entry) {
    entry = hid_device_info{};
    entry.path = interface.path.data();
    entry.vendor_id = interface.vendorId;
    entry.product_id = interface.productId;
    entry.serial_number = TextOrNull(interface.serialNumber);
    entry.product_string = TextOrNull(interface.product);
}

// A failed exchange reloads `seen`, so the loop ends once the stored maximum is at least `value`,
// even when reads on several threads raise it together.
void RaiseTo(std::atomic<int>& most, int value) {
    int seen = most;
    while (value > seen && !most.compare_exchange_weak(seen, value)) {
    }
}

class FakeMonitor : public korvo_hid::DeviceMonitor {
public:
    explicit FakeMonitor(std::atomic<bool>& announced) : announced_(announced) {}
    // Reads and clears in one step, so an announcement is reported once, however many changes came
    // before it.
    bool Changed() override { return announced_.exchange(false); }

private:
    std::atomic<bool>& announced_;
};

class FakeDevice : public korvo_hid::HidApiDevice {
public:
    // `interface`: what is at the node when it is opened, if anything is listed there.
    FakeDevice(std::shared_ptr<Node> node, std::optional<Interface> interface)
        : node_(std::move(node)), interface_(std::move(interface)) {
        ++node_->openDevices;
        // `info_` points into this object's `interface_`, not into the bus's list, so it survives
        // a later Plug(); a copied device would point into the original.
        if (interface_) Describe(*interface_, info_);
    }
    ~FakeDevice() override { --node_->openDevices; }
    FakeDevice(const FakeDevice&) = delete;
    FakeDevice& operator=(const FakeDevice&) = delete;

    int Write(const uint8_t* data, size_t length) override {
        // Counted before the lock is taken, so a second write is noticed even while the first
        // holds the mutex.
        const OneCall call(*this, writes_);
        Node& node = *node_;
        std::lock_guard<std::mutex> lock(node.mutex);
        node.written.emplace_back(data, data + length);
        if (node.waitingReads > 0) ++node.writesWhileAReadWaited;
        if (node.Failing()) return Fail(node.removalSignalled);
        int result = static_cast<int>(length);
        if (!node.writeResults.empty()) {
            result = node.writeResults.front();
            node.writeResults.pop_front();
        }
        if (result < 0) return Fail(false);
        // The echo leaves out the first byte, the report id: 65 bytes written come back as 64.
        if (node.echoes && length > 1) {
            node.input.emplace_back(data + 1, data + length);
            node.changed.notify_all();
        }
        return result;
    }

    int ReadTimeout(uint8_t* data, size_t length, int milliseconds) override {
        const OneCall call(*this, reads_);
        Node& node = *node_;
        std::unique_lock<std::mutex> lock(node.mutex);
        ++node.readCalls;
        RaiseTo(node.longestReadWaitMs, milliseconds);
        // As poll on the node and the wake: the wake is looked at first.
        if (woken_) return EndedByWake();
        if (node.Failing()) return Fail(node.removalSignalled);
        if (!node.reads.empty()) {
            const ReadStep step = node.reads.front();
            node.reads.pop_front();
            if (step.result < 0) return Fail(false);
            return step.result > 0 ? Place(step.report, data, length) : 0;
        }

        // Counted and announced under the lock, which the wait gives up only once this read is
        // waiting; AwaitWaitingRead() relies on that.
        ++node.waitingReads;
        node.changed.notify_all();
        const auto done = [&] { return node.Failing() || !node.input.empty(); };
        if (node.holding) {
            // A held read has no timeout and ignores the wake until it is let go; the order of the
            // checks below then decides its result.
            node.changed.wait(lock, [&] { return !node.holding || done(); });
        } else {
            node.changed.wait_for(lock, std::chrono::milliseconds(milliseconds), [&] { return woken_ || done(); });
        }
        --node.waitingReads;

        if (node.Failing()) return Fail(node.removalSignalled);
        // Comes ahead of the input, so a report that arrived meanwhile stays queued for another
        // read.
        if (woken_) return EndedByWake();
        if (node.input.empty()) return 0;
        const std::vector<uint8_t> report = std::move(node.input.front());
        node.input.pop_front();
        return Place(report, data, length);
    }

    void Wake() override {
        std::lock_guard<std::mutex> lock(node_->mutex);
        // Stays set, so each later read on this device returns 0 at once, even on a node that
        // fails.
        woken_ = true;
        node_->changed.notify_all();
    }

    bool Disconnected() const override { return disconnected_; }

    const hid_device_info* Info() override { return interface_ ? &info_ : nullptr; }

private:
    // Marks a device on which two calls of one kind overlap.
    class OneCall {
    public:
        OneCall(FakeDevice& device, std::atomic<int>& calls) : calls_(calls) {
            if (calls_.fetch_add(1) != 0) device.node_->twoReadsOrTwoWritesAtOnce = true;
        }
        ~OneCall() { calls_.fetch_sub(1); }
        OneCall(const OneCall&) = delete;
        OneCall& operator=(const OneCall&) = delete;

    private:
        std::atomic<int>& calls_;
    };

    // (held lock)
    int EndedByWake() {
        ++node_->readsEndedByWake;
        return 0;
    }

    int Fail(bool kernelSaysGone) {
        disconnected_ = kernelSaysGone;
        return -1;
    }

    // hidraw cuts a report to the buffer it is read into.
    static int Place(const std::vector<uint8_t>& report, uint8_t* data, size_t length) {
        const size_t placed = std::min(length, report.size());
        std::copy_n(report.begin(), placed, data);
        return static_cast<int>(placed);
    }

    std::shared_ptr<Node> node_;
    std::optional<Interface> interface_;
    hid_device_info info_{};
    std::atomic<int> reads_{0};
    std::atomic<int> writes_{0};
    bool woken_ = false;  // under the node's mutex
    std::atomic<bool> disconnected_{false};
};

}  // namespace

void Node::Unplug(bool kernelSays, int nodeOutlivesProbes) {
    std::lock_guard<std::mutex> lock(mutex);
    removed = true;
    removalSignalled = kernelSays;
    // 0 takes the node away at once; a positive number leaves that to Probe(), and a negative one
    // never counts down.
    if (nodeOutlivesProbes == 0) state = NodeState::Missing;
    probesBeforeGone = nodeOutlivesProbes;
    changed.notify_all();
}

void Node::HoldReads() {
    std::lock_guard<std::mutex> lock(mutex);
    holding = true;
}

void Node::ReleaseReads() {
    std::lock_guard<std::mutex> lock(mutex);
    holding = false;
    changed.notify_all();
}

void Node::AwaitWaitingRead() {
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [&] { return waitingReads > 0; });
}

// The interfaces of one enumeration, and the strings its entries point into.
struct FakeHidApi::Listing {
    // The entries point at these strings and at one another, so neither vector may change once the
    // list is linked.
    std::vector<Interface> interfaces;
    std::vector<hid_device_info> entries;
};

std::unique_ptr<korvo_hid::DeviceMonitor> FakeHidApi::WatchDevices() {
    // Like a real monitor, it hears of no change made before it.
    changeAnnounced_ = false;
    ++monitors_;
    return std::make_unique<FakeMonitor>(changeAnnounced_);
}

hid_device_info* FakeHidApi::Enumerate(uint16_t vendorId) {
    if (monitors_ == 0) walkedBeforeWatching_ = true;
    ++walks_;
    std::lock_guard<std::mutex> lock(mutex_);
    auto listing = std::make_shared<Listing>();
    for (const Interface& interface : interfaces_) {
        if (vendorId == 0 || interface.vendorId == vendorId) listing->interfaces.push_back(interface);
    }
    if (listing->interfaces.empty()) return nullptr;
    listing->entries.resize(listing->interfaces.size());
    for (size_t i = 0; i < listing->entries.size(); ++i) {
        hid_device_info& entry = listing->entries[i];
        Describe(listing->interfaces[i], entry);
        entry.interface_number = static_cast<int>(i);
        entry.next = i + 1 < listing->entries.size() ? &listing->entries[i + 1] : nullptr;
    }
    // Taken before the move; the vector's buffer stays where it is, so the head is both the
    // caller's list and the key that frees it.
    hid_device_info* head = listing->entries.data();
    lists_[head] = std::move(listing);
    return head;
}

void FakeHidApi::FreeEnumeration(hid_device_info* devices) {
    std::lock_guard<std::mutex> lock(mutex_);
    lists_.erase(devices);
}

std::unique_ptr<korvo_hid::HidApiDevice> FakeHidApi::OpenPath(const std::string& path) {
    std::function<void()> action;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Taken out under the lock and run without it, since the action may call Plug() or
        // NodeAt(), which lock the same mutex. It runs once.
        action = std::move(beforeOpen_);
        beforeOpen_ = nullptr;
    }
    if (action) action();

    std::lock_guard<std::mutex> lock(mutex_);
    // An unknown path gets a fresh node, which opens unless scripted otherwise; the device's
    // Info() is null if no interface is listed there.
    const std::shared_ptr<Node> node = SharedNode(path);
    {
        std::lock_guard<std::mutex> nodeLock(node->mutex);
        if (node->Failing() || node->refusesOpen || node->state != NodeState::Present) return nullptr;
    }
    std::optional<Interface> there;
    for (const Interface& interface : interfaces_) {
        if (interface.path == path) there = interface;
    }
    return std::make_unique<FakeDevice>(node, std::move(there));
}

NodeState FakeHidApi::Probe(const std::string& path) {
    Node& node = NodeAt(path);
    std::lock_guard<std::mutex> lock(node.mutex);
    ++node.probes;
    // With 2 probes left, the first makes it 1 and the second makes it 0: that one still answers
    // Present, and the third finds Missing.
    if (node.probesBeforeGone > 0 && --node.probesBeforeGone == 0) {
        node.state = NodeState::Missing;
        return NodeState::Present;
    }
    return node.state;
}

void FakeHidApi::Plug(std::vector<Interface> interfaces) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        interfaces_ = std::move(interfaces);
    }
    // Announced after the swap, so whoever sees the change walks the new list.
    AnnounceChange();
}

void FakeHidApi::BeforeNextOpen(std::function<void()> action) {
    std::lock_guard<std::mutex> lock(mutex_);
    beforeOpen_ = std::move(action);
}

std::shared_ptr<Node> FakeHidApi::SharedNode(const std::string& path) {
    std::shared_ptr<Node>& node = nodes_[path];
    if (!node) node = std::make_shared<Node>();
    return node;
}

Node& FakeHidApi::NodeAt(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The reference outlives the lock: the node stays until Clear(), or longer while a device open
    // on it shares it.
    return *SharedNode(path);
}

void FakeHidApi::Clear() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        interfaces_.clear();
        nodes_.clear();
        lists_.clear();
        beforeOpen_ = nullptr;
    }
    AnnounceChange();
}

size_t FakeHidApi::ListsNotFreed() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lists_.size();
}

FakeHidApi& Api() {
    static FakeHidApi api;
    return api;
}

}  // namespace fake_hidapi

// This test program's HID layer runs the hidapi backend on the fake.
korvo_hid::Backend& korvo_hid::TheBackend() {
    // Api() is finished before the backend is, so at exit it is destroyed after it.
    static HidapiBackend backend(fake_hidapi::Api());
    return backend;
}

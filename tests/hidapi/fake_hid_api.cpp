/*
 * Plays hidapi from memory: enumeration is built from the interface list, while opens and
 * transfers follow the node kept under each path. The backend defined at the end runs on the one
 * shared instance, so a test scripts that instance and then uses the HID layer as usual. An opened
 * device shares its node with the map, so its writes and counters show up where the test looks.
 * One lock covers the maps, and each node has its own for transfers.
 */
#include "fake_hid_api.h"

#include <algorithm>

#include "hid/hidapi/hidapi_backend.h"

namespace fake_hidapi {
namespace {

// The pointer leads into the optional's own string, so it is good only while that string stays in
// place.
wchar_t* TextOrNull(std::optional<std::wstring>& text) { return text ? text->data() : nullptr; }

// Shares ownership of the node, so a device still open survives Clear(). Copying is disabled
// because each construction must match one destruction for openDevices to balance.
class FakeDevice : public korvo_hid::HidApiDevice {
public:
    explicit FakeDevice(std::shared_ptr<Node> node) : node_(std::move(node)) { ++node_->openDevices; }
    ~FakeDevice() override { --node_->openDevices; }
    FakeDevice(const FakeDevice&) = delete;
    FakeDevice& operator=(const FakeDevice&) = delete;

    int Write(const uint8_t* data, size_t length) override {
        const std::lock_guard<std::mutex> lock(node_->mutex);
        // Recorded before the state check, so a write to a missing node is still seen by the test.
        node_->written.emplace_back(data, data + length);
        if (node_->state == NodeState::Missing) return -1;
        if (node_->writeResults.empty()) return static_cast<int>(length);
        const int result = node_->writeResults.front();
        node_->writeResults.pop_front();
        return result;
    }

    // The timeout is ignored: an empty script returns 0 at once, so timeout tests need not wait.
    int ReadTimeout(uint8_t* data, size_t length, int /*milliseconds*/) override {
        const std::lock_guard<std::mutex> lock(node_->mutex);
        ++node_->readCalls;
        if (node_->state == NodeState::Missing) return -1;
        if (node_->reads.empty()) return 0;
        const ReadStep step = node_->reads.front();
        node_->reads.pop_front();
        // hidraw cuts a report to the buffer it is read into.
        const size_t placed = std::min(length, step.report.size());
        std::copy_n(step.report.begin(), placed, data);
        // A positive result becomes the number of bytes placed: a 64-byte report read into 10
        // bytes returns 10. Results of 0 and -1 pass through.
        return step.result > 0 ? static_cast<int>(placed) : step.result;
    }

private:
    std::shared_ptr<Node> node_;
};

}  // namespace

// The interfaces of one enumeration, and the strings its entries point into.
struct FakeHidApi::Listing {
    std::vector<Interface> interfaces;
    std::vector<hid_device_info> entries;
};

hid_device_info* FakeHidApi::Enumerate(uint16_t vendorId) {
    const std::lock_guard<std::mutex> lock(mutex_);
    auto listing = std::make_shared<Listing>();
    for (const Interface& interface : interfaces) {
        if (vendorId == 0 || interface.vendorId == vendorId) listing->interfaces.push_back(interface);
    }
    if (listing->interfaces.empty()) return nullptr;
    // Sized once before any address is taken, since growing the vector later would leave the next
    // pointers dangling.
    listing->entries.resize(listing->interfaces.size());
    for (size_t i = 0; i < listing->entries.size(); ++i) {
        Interface& interface = listing->interfaces[i];
        hid_device_info& entry = listing->entries[i];
        entry = hid_device_info{};
        entry.path = interface.path.data();
        entry.vendor_id = interface.vendorId;
        entry.product_id = interface.productId;
        entry.serial_number = TextOrNull(interface.serialNumber);
        entry.product_string = TextOrNull(interface.product);
        entry.interface_number = static_cast<int>(i);
        entry.next = i + 1 < listing->entries.size() ? &listing->entries[i + 1] : nullptr;
    }
    hid_device_info* head = listing->entries.data();
    // Moving the shared pointer does not move the listing, so the entries stay valid. The head is
    // both the caller's list and the key that frees it.
    lists_[head] = std::move(listing);
    return head;
}

void FakeHidApi::FreeEnumeration(hid_device_info* devices) {
    const std::lock_guard<std::mutex> lock(mutex_);
    lists_.erase(devices);
}

std::unique_ptr<korvo_hid::HidApiDevice> FakeHidApi::OpenPath(const std::string& path) {
    const std::lock_guard<std::mutex> lock(mutex_);
    // Creates the node if the path is new, so the pointer fetched next is not null. A new node is
    // Present, so it opens even if no interface lists it.
    NodeLocked(path);
    const std::shared_ptr<Node>& node = nodes_[path];
    if (node->state != NodeState::Present || node->refusesOpen) return nullptr;
    return std::make_unique<FakeDevice>(node);
}

NodeState FakeHidApi::Probe(const std::string& path) {
    const std::lock_guard<std::mutex> lock(mutex_);
    return NodeLocked(path).state;
}

Node& FakeHidApi::NodeAt(const std::string& path) {
    const std::lock_guard<std::mutex> lock(mutex_);
    return NodeLocked(path);
}

// The caller must hold mutex_. It is not recursive, so methods that already hold it call this and
// not NodeAt.
Node& FakeHidApi::NodeLocked(const std::string& path) {
    std::shared_ptr<Node>& node = nodes_[path];
    if (!node) node = std::make_shared<Node>();
    return *node;
}

void FakeHidApi::Clear() {
    const std::lock_guard<std::mutex> lock(mutex_);
    interfaces.clear();
    nodes_.clear();
    lists_.clear();
}

FakeHidApi& Api() {
    static FakeHidApi api;
    return api;
}


}  // namespace fake_hidapi

// This test program's HID layer runs the hidapi backend on the fake.
korvo_hid::Backend& korvo_hid::TheBackend() {
    // Api() is constructed before the backend is complete, so at exit the fake is destroyed after
    // it.
    static HidapiBackend backend(fake_hidapi::Api());
    return backend;
}

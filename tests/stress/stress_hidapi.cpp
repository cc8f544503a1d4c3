// The stress workload on the hidapi HID layer over the scripted hidapi:
// each reader echoes every report written to it as its next input report.
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <string>

#include "fake_hid_api.h"
#include "stress_workload.h"

namespace {

std::string PathOf(uint32_t index) { return "/dev/hidraw" + std::to_string(index); }

// Every report of the duplex writer went out whole and in order: the report-id byte, then the report.
bool DuplexReportsWentOut() {
    const fake_hidapi::Node& node = fake_hidapi::Api().NodeAt(PathOf(stress::kDuplexReader));
    bool whole = node.written.size() == static_cast<size_t>(stress::kDuplexFrames);
    for (size_t i = 0; whole && i < node.written.size(); ++i) {
        std::vector<uint8_t> expected = {0x00};
        const std::vector<uint8_t> report = stress::DuplexReport(static_cast<int>(i));
        expected.insert(expected.end(), report.begin(), report.end());
        whole = node.written[i] == expected;
    }
    if (!whole) std::cerr << "broken promise: the duplex writer's reports did not all go out whole and in order\n";
    return whole;
}

}  // namespace

int main() {
    stress::Layer layer;
    layer.name = "hidapi layer";
    layer.readers = stress::FourReaders();
    std::vector<fake_hidapi::Interface> interfaces;
    for (uint32_t i = 0; i < layer.readers.size(); ++i) {
        const stress::Reader& reader = layer.readers[i];
        interfaces.push_back(
            fake_hidapi::Interface{PathOf(i), std::wstring(reader.serialNumber.begin(), reader.serialNumber.end()),
                                   std::wstring(reader.product.begin(), reader.product.end()), reader.productId});
    }
    fake_hidapi::Api().Plug(std::move(interfaces));
    // Each reader echoes what is written to it, waking a read that waits, as a loopback reader does.
    for (uint32_t i = 0; i < layer.readers.size(); ++i) fake_hidapi::Api().NodeAt(PathOf(i)).echoes = true;
    layer.answer = [](uint32_t, const std::vector<uint8_t>&) {};
    const bool kept = stress::RunWorkload(layer);
    return kept && DuplexReportsWentOut() ? EXIT_SUCCESS : EXIT_FAILURE;
}

// The stress workload on the simulated readers, whose loopback gives every
// report written back as the next input report.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "stress_workload.h"

int main() {
    stress::Layer layer;
    layer.name = "simulated readers";
    layer.readers = stress::FourReaders();
    layer.answer = [](uint32_t, const std::vector<uint8_t>&) {};
    // The simulated readers are read once, at the first call into the HID layer.
    std::string description;
    for (const stress::Reader& reader : layer.readers) {
        char productId[5];
        std::snprintf(productId, sizeof productId, "%04X", reader.productId);
        description += reader.serialNumber + "," + reader.product + "," + productId + ";";
    }
    setenv("KORVO_HID_SIM_READERS", description.c_str(), 1);
    return stress::RunWorkload(layer) ? EXIT_SUCCESS : EXIT_FAILURE;
}

// The stress workload on the simulated readers, whose loopback gives every
// report written back as the next input report.
#include <cstdlib>

#include "stress_workload.h"

int main() {
    // Read once, at the first call into the HID layer.
    setenv("KORVO_HID_SIM_READERS", "STRESS-A,Reader A;STRESS-B,Reader B,0009;STRESS-C,Reader C;STRESS-D,Reader D,0009", 1);
    stress::Layer layer;
    layer.name = "simulated readers";
    layer.readers = {{"STRESS-A", "Reader A", 0x0008},
                     {"STRESS-B", "Reader B", 0x0009},
                     {"STRESS-C", "Reader C", 0x0008},
                     {"STRESS-D", "Reader D", 0x0009}};
    layer.answer = [](uint32_t, const std::vector<uint8_t>&) {};
    return stress::RunWorkload(layer) ? EXIT_SUCCESS : EXIT_FAILURE;
}

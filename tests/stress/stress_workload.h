// Eight threads on the library's twelve exports at once, each call's result
// held to what the HID layer under it documents: enumeration and lookup,
// open-write-read-close cycles, a writer and a reader on one handle, and a
// close of a handle that another thread is reading. Bounded in calls.
#ifndef TLX8_TESTS_STRESS_STRESS_WORKLOAD_H
#define TLX8_TESTS_STRESS_STRESS_WORKLOAD_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace stress {

struct Reader {
    std::string serialNumber;
    std::string product;
    uint16_t productId;
};

// The HID layer under the library, as the workload sees it.
struct Layer {
    std::string name;
    // The attached readers, in index order; at least four, for the four kinds
    // of work below to have a reader each.
    std::vector<Reader> readers;
    // Called after `report` was written to the reader at `index`: makes it
    // that reader's next input report where the layer does not do so itself.
    std::function<void(uint32_t index, const std::vector<uint8_t>& report)> answer;
};

// Four readers of two products, one for each kind of work below.
std::vector<Reader> FourReaders();

// The reader that each kind of work uses.
constexpr uint32_t kDuplexReader = 0;
constexpr uint32_t kCycleReaders[2] = {1, 2};
constexpr uint32_t kClosedWhileReadReader = 3;

// The frames that the writer writes to the reader kDuplexReader, in order.
constexpr int kDuplexFrames = 1000;

// Runs the workload; prints every broken promise and returns false if there was one.
bool RunWorkload(const Layer& layer);

// The 64-byte output report of the frame that the duplex writer sends `sequence`th.
std::vector<uint8_t> DuplexReport(int sequence);

}  // namespace stress

#endif

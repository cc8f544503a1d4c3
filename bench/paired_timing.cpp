#include "paired_timing.h"

#include <vector>

namespace tlx8_bench {

double ClockOverheadSeconds() {
    static const double overhead = [] {
        // The median of many back-to-back readings: what an empty call measures.
        std::vector<double> samples(4001);
        for (double& sample : samples) {
            const Clock::time_point start = Clock::now();
            const Clock::time_point end = Clock::now();
            sample = std::chrono::duration<double>(end - start).count();
        }
        std::nth_element(samples.begin(), samples.begin() + samples.size() / 2, samples.end());
        return samples[samples.size() / 2];
    }();
    return overhead;
}

}  // namespace tlx8_bench

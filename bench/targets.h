// The performance targets, each printed with its measured figure and whether
// it is met, after the benchmarks' own report.
#ifndef TLX8_BENCH_TARGETS_H
#define TLX8_BENCH_TARGETS_H

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "run_recorder.h"

namespace tlx8_bench {

enum class Bound { AtMost, Under };

struct Target {
    std::string what;
    std::optional<double> measured;  // empty when its benchmark did not run
    Bound bound;
    double limit;
    std::string unit;
};

// One line per target: "[met]", "[NOT MET]" or "[not run]", what, the figure
// and the bound. The lines start with '[' so that a script can collect them.
void PrintTargets(std::ostream& out, const std::string& title, const std::vector<Target>& targets);

// The benchmarks timed beside their HID calls (paired_timing.h), one line
// each: the export's time, its HID calls' time, what the export adds to
// them (in time and in share), bus walks, the HID layer's and the library's
// allocations per call.
void PrintSideBySide(std::ostream& out, const RunRecorder& runs);

}  // namespace tlx8_bench

#endif

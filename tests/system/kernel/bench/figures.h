// Small helpers of the rig's benchmark: a clock, medians, and the table
// lines it prints for the rig ("TLX8-BENCH|...").
#ifndef TLX8_KERNEL_BENCH_FIGURES_H
#define TLX8_KERNEL_BENCH_FIGURES_H

#include <chrono>
#include <string>
#include <vector>

namespace kernel_bench {

using Clock = std::chrono::steady_clock;

double MicrosecondsBetween(Clock::time_point from, Clock::time_point to);
// The median of `values` (which it sorts); 0 when there are none.
double Median(std::vector<double> values);
double Largest(const std::vector<double>& values);
// "12.3" with one decimal, "1.05x" for ratios.
std::string Fixed(double value, int decimals = 1);
std::string Ratio(double value);

// One row of the rig's benchmark table: what, the figures, and a comparison.
void Row(const std::string& what, const std::string& figures, const std::string& comparison);

}  // namespace kernel_bench

#endif

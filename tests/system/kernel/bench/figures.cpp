/*
 * Turns clock readings into microseconds, reduces samples to one figure, and prints the rows; the
 * text helpers make the figures that callers pass to Row().
 */
#include "figures.h"

#include <algorithm>
#include <cstdio>

namespace kernel_bench {

double MicrosecondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::micro>(to - from).count();
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    // An even count averages the middle two: 1, 2, 4, 9 gives 3.
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double Largest(const std::vector<double>& values) {
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

std::string Fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string Ratio(double value) { return Fixed(value, 2) + "x"; }

void Row(const std::string& what, const std::string& figures, const std::string& comparison) {
    std::printf("TLX8-BENCH|%s|%s|%s\n", what.c_str(), figures.c_str(), comparison.c_str());
    // Flushed at once, so rows already printed survive if the program dies later.
    std::fflush(stdout);
}

}  // namespace kernel_bench

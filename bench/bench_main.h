// The main of each benchmark program: Google Benchmark's command line and
// run, then the targets that this program measures.
#ifndef TLX8_BENCH_BENCH_MAIN_H
#define TLX8_BENCH_BENCH_MAIN_H

#include <functional>
#include <string>
#include <vector>

#include "run_recorder.h"
#include "targets.h"

namespace tlx8_bench {

using TargetList = std::function<std::vector<Target>(const RunRecorder&)>;

// Runs the benchmarks registered so far with Google Benchmark's flags
// (--benchmark_filter, --benchmark_min_time, ...), prints their report, then
// the targets. 1 for a bad command line, 0 otherwise, met or not.
int RunBenchmarks(int argc, char** argv, const std::string& title, const TargetList& targets);

}  // namespace tlx8_bench

#endif

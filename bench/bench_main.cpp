/*
 * Runs the registered benchmarks through a RunRecorder and hands it to the caller's function, so
 * the targets are worked out from finished runs.
 */
#include "bench_main.h"

#include <benchmark/benchmark.h>

#include <iostream>

namespace tlx8_bench {

int RunBenchmarks(int argc, char** argv, const std::string& title, const TargetList& targets) {
    benchmark::Initialize(&argc, argv);
    // Initialize has removed the flags it knows, so whatever is left is an error.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RunRecorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    benchmark::Shutdown();
    // Nothing ran: only listed (--benchmark_list_tests), or filtered out.
    if (recorder.Names().empty()) return 0;
    std::cout.flush();
    PrintSideBySide(std::cout, recorder);
    PrintTargets(std::cout, title, targets(recorder));
    return 0;
}

}  // namespace tlx8_bench

// The console report of the benchmarks, which also keeps each run's figures
// for the targets printed after it.
#ifndef TLX8_BENCH_RUN_RECORDER_H
#define TLX8_BENCH_RUN_RECORDER_H

#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tlx8_bench {

class RunRecorder : public benchmark::ConsoleReporter {
public:
    RunRecorder() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override;

    // The real time per iteration of the benchmark `name`, in nanoseconds;
    // with repetitions, their median. Empty when it did not run.
    std::optional<double> Nanoseconds(const std::string& name) const;
    // One of its counters, likewise.
    std::optional<double> Counter(const std::string& name, const std::string& counter) const;
    // The benchmarks that ran, in the order they reported.
    const std::vector<std::string>& Names() const { return names_; }

private:
    struct Figures {
        double nanoseconds = 0;
        std::map<std::string, double> counters;
        bool recorded = false;
        bool median = false;
    };
    std::map<std::string, Figures> runs_;
    std::vector<std::string> names_;
};

}  // namespace tlx8_bench

#endif

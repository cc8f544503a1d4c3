/*
 * Keeps one time and one set of counters per benchmark name as results arrive, then hands the
 * whole batch on to the console reporter. Failed runs are still printed but not kept, so the
 * lookups find nothing for them.
 */
#include "run_recorder.h"

namespace tlx8_bench {

void RunRecorder::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& run : runs) {
        if (run.error_occurred) continue;
        const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        if (run.run_type == Run::RT_Aggregate && !median) continue;
        Figures& figures = runs_[run.run_name.str()];
        // A median replaces single repetitions; the first repetition stands until then.
        if (figures.median || (!median && figures.recorded)) continue;
        // Listed once, though a median may overwrite the figures later.
        if (!figures.recorded) names_.push_back(run.run_name.str());
        figures.recorded = true;
        figures.median = median;
        // The multiplier is the number of units in a second: 2.5 us gives 2.5 * 1e9 / 1e6 = 2500
        // ns.
        figures.nanoseconds = run.GetAdjustedRealTime() * 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
        // Otherwise counters of the replaced repetition could remain beside the median's.
        figures.counters.clear();
        for (const auto& [counterName, counter] : run.counters) figures.counters[counterName] = counter.value;
    }
    ConsoleReporter::ReportRuns(runs);
}

std::optional<double> RunRecorder::Nanoseconds(const std::string& name) const {
    const auto found = runs_.find(name);
    if (found == runs_.end()) return std::nullopt;
    return found->second.nanoseconds;
}

std::optional<double> RunRecorder::Counter(const std::string& name, const std::string& counter) const {
    const auto found = runs_.find(name);
    if (found == runs_.end()) return std::nullopt;
    const auto value = found->second.counters.find(counter);
    if (value == found->second.counters.end()) return std::nullopt;
    return value->second;
}

}  // namespace tlx8_bench

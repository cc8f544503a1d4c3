/*
 * Probes the node repeatedly until it is no longer Present, the caller stops the wait or time runs
 * out.
 */
#include "node_state_after_failure.h"

#include <thread>

namespace korvo_hid {

NodeState NodeStateAfterFailure(HidApi& api, const std::string& path, const std::atomic<bool>& stop) {
    const auto deadline = std::chrono::steady_clock::now() + kNodeRemovalWait;
    for (;;) {
        const NodeState state = api.Probe(path);
        // Tested after the probe, so even a preset stop gets one real answer.
        if (state != NodeState::Present || stop || std::chrono::steady_clock::now() >= deadline) return state;
        std::this_thread::sleep_for(kNodeProbeInterval);
    }
}

}  // namespace korvo_hid

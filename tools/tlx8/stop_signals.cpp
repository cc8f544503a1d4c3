/*
 * Turns SIGINT and SIGTERM into a flag that a running command can poll. The flag and the saved
 * handlers are shared by the whole process, so StopSignals objects must not overlap.
 */
#include "stop_signals.h"

#include <csignal>

namespace tlx8_tool {
namespace {

volatile std::sig_atomic_t stopRequested = 0;

extern "C" void OnStopSignal(int /*signal*/) { stopRequested = 1; }

using Handler = void (*)(int);
Handler previousInterrupt = SIG_DFL;
Handler previousTerminate = SIG_DFL;

}  // namespace

StopSignals::StopSignals() {
    // Reset before the handlers go in, so that a signal arriving straight afterwards is not wiped
    // out.
    stopRequested = 0;
    previousInterrupt = std::signal(SIGINT, OnStopSignal);
    previousTerminate = std::signal(SIGTERM, OnStopSignal);
}

StopSignals::~StopSignals() {
    // SIG_ERR marks a failed std::signal call and is no handler to restore, so the default takes
    // its place.
    std::signal(SIGINT, previousInterrupt == SIG_ERR ? SIG_DFL : previousInterrupt);
    std::signal(SIGTERM, previousTerminate == SIG_ERR ? SIG_DFL : previousTerminate);
}

bool StopSignals::Requested() const { return stopRequested != 0; }

}  // namespace tlx8_tool

#include "stop_signal.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

namespace tlx8_virtual {
namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

// A handler may only touch these: the pipe that wakes poll() and the number.
int gPipe[2] = {-1, -1};
volatile std::sig_atomic_t gReceived = 0;

extern "C" void OnStopSignal(int signal) {
    gReceived = signal;
    const char byte = 1;
    if (::write(gPipe[1], &byte, 1) < 0) {
        // The pipe is full: a byte that wakes poll() is in it already.
    }
}

}  // namespace

StopSignal::StopSignal() {
    if (::pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    for (const int signal : kSignals) ::sigaction(signal, &action, nullptr);
}

StopSignal::~StopSignal() {
    for (const int signal : kSignals) std::signal(signal, SIG_DFL);
    for (int& end : gPipe) {
        if (end >= 0) ::close(end);
        end = -1;
    }
}

int StopSignal::fd() const { return gPipe[0]; }

int StopSignal::Received() const { return gReceived; }

void StopSignal::EndAsSignalled() const {
    const int signal = gReceived;
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    std::_Exit(128 + signal);
}

}  // namespace tlx8_virtual

#include "trace_output.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "trace_format.h"
#include "trace_settings.h"

namespace korvo_hid_trace {
namespace {

// Room for the longest line, so that each line reaches the file in one write
// and lines of processes appending to one file do not mix either.
constexpr size_t kLineBuffer = 8192;

// Threads are numbered in the order they first trace.
unsigned ThreadNumber() {
    static std::atomic<unsigned> threads{0};
    thread_local const unsigned number = ++threads;
    return number;
}

std::string Line(std::chrono::system_clock::time_point at, const std::string& text) {
    return "hid-trace " + TimeOfDay(at) + " t" + std::to_string(ThreadNumber()) + " " + text + "\n";
}

class TraceStream {
public:
    TraceStream() {
        const std::string& file = Settings().file;
        if (file.empty()) return;
        std::FILE* opened = std::fopen(file.c_str(), "a");
        if (opened == nullptr) {
            Write(Line(std::chrono::system_clock::now(), "cannot open the trace file " + file + ": " +
                                                             std::strerror(errno) + "; tracing to standard error"));
            return;
        }
        std::setvbuf(opened, nullptr, _IOFBF, kLineBuffer);
        stream_ = opened;
    }
    TraceStream(const TraceStream&) = delete;
    TraceStream& operator=(const TraceStream&) = delete;

    void Write(const std::string& line) {
        std::lock_guard<std::mutex> lock(mutex_);
        std::fwrite(line.data(), 1, line.size(), stream_);
        std::fflush(stream_);
    }

private:
    std::mutex mutex_;
    std::FILE* stream_ = stderr;
};

// The stream lives as long as the process: calls on other threads may still
// trace while it exits. Every line is flushed as it is written, so nothing
// is lost by never closing the file.
TraceStream& Stream() {
    static TraceStream* const stream = new TraceStream;
    return *stream;
}

}  // namespace

void TraceLine(std::chrono::system_clock::time_point at, const std::string& text) noexcept {
    try {
        Stream().Write(Line(at, text));
    } catch (...) {
        // Out of memory or a failing lock: the line is dropped, the call goes on.
    }
}

}  // namespace korvo_hid_trace

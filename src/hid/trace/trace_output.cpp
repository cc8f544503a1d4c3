#include "trace_output.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "platform/private_file.h"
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

// Whether the whole line reached the file; errno tells why not.
bool Put(std::FILE* stream, const std::string& line) {
    const size_t written = std::fwrite(line.data(), 1, line.size(), stream);
    return std::fflush(stream) == 0 && written == line.size();
}

class TraceStream {
public:
    TraceStream() : file_(Settings().file) {
        if (file_.empty()) return;
        std::string error;
        std::FILE* opened = korvo_platform::OpenPrivateAppend(file_, error);
        if (opened == nullptr) {
            Put(stderr, Line(std::chrono::system_clock::now(),
                             "cannot open the trace file " + file_ + ": " + error + "; tracing to standard error"));
            return;
        }
        std::setvbuf(opened, nullptr, _IOFBF, kLineBuffer);
        stream_ = opened;
    }
    TraceStream(const TraceStream&) = delete;
    TraceStream& operator=(const TraceStream&) = delete;

    void Write(const std::string& line) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (Put(stream_, line) || stream_ == stderr) return;
        // A full disk, a device that takes nothing, a pipe that is full: said
        // once, and the trace goes on where it can be read, this line first.
        const std::string reason = std::strerror(errno);
        std::fclose(stream_);
        stream_ = stderr;
        Put(stderr, Line(std::chrono::system_clock::now(),
                         "cannot write the trace file " + file_ + ": " + reason + "; tracing to standard error"));
        Put(stderr, line);
    }

private:
    std::mutex mutex_;
    const std::string file_;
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

// frame_stream_check -- COMMAND...: runs a `tlx8 listen` COMMAND on a reader
// whose card frames are numbered (tlx8-virtual's card=...,numbered), reads
// its frames as they are printed, and says in one line how many came, which
// numbers, whether any was lost or out of order, and the longest gap between
// two. Exit 0 when the command ended with 0 and every frame from the first
// to the last came once, in order.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// The number a numbered frame carries: eight hex digits after its first
// byte, as its printable text shows them ("|.0000002A..|").
bool FrameNumber(const std::string& line, unsigned long& number) {
    if (line.rfind("Frame ", 0) != 0) return false;
    const size_t text = line.find('|');
    if (text == std::string::npos || line.size() < text + 10) return false;
    const std::string digits = line.substr(text + 2, 8);
    if (digits.find_first_not_of("0123456789ABCDEF") != std::string::npos) return false;
    number = std::strtoul(digits.c_str(), nullptr, 16);
    return true;
}

long long Ms(Clock::duration duration) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(duration).count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || std::string(argv[1]) != "--") {
        std::fprintf(stderr, "usage: frame_stream_check -- COMMAND...\n");
        return 2;
    }
    int fds[2];
    if (::pipe(fds) != 0) return 2;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, argv[2], &actions, nullptr, argv + 2, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (spawned != 0) {
        std::fprintf(stderr, "frame_stream_check: cannot run %s\n", argv[2]);
        return 2;
    }

    FILE* lines = ::fdopen(fds[0], "r");
    unsigned long received = 0, first = 0, last = 0, outOfOrder = 0, other = 0;
    Clock::time_point firstAt, lastAt;
    Clock::duration longestGap{};
    std::string gaps;
    int gapCount = 0;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, lines) != nullptr) {
        const Clock::time_point now = Clock::now();
        unsigned long number = 0;
        if (!FrameNumber(buffer, number)) {
            if (++other <= 5) std::fprintf(stderr, "frame_stream_check: not a numbered frame: %s", buffer);
            continue;
        }
        if (received == 0) {
            first = number;
            firstAt = now;
        } else {
            if (number <= last) ++outOfOrder;
            // Where frames went missing, the first few.
            if (number > last + 1 && ++gapCount <= 3) {
                gaps += "; " + std::to_string(number - last - 1) + " lost after frame " + std::to_string(last) + " (" +
                        std::to_string(Ms(now - firstAt)) + " ms in)";
            }
            longestGap = std::max(longestGap, now - lastAt);
        }
        last = std::max(last, number);
        lastAt = now;
        ++received;
    }
    std::fclose(lines);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    const int exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);

    const unsigned long span = received == 0 ? 0 : last - first + 1;
    const unsigned long lost = span > received ? span - received : 0;
    std::printf(
        "exit %d; received %lu of frames %lu to %lu (%lu sent), %lu lost, %lu out of order; "
        "longest gap %lld ms; %lld ms from the first to the last%s\n",
        exitCode, received, first, last, span, lost, outOfOrder, Ms(longestGap), Ms(lastAt - firstAt), gaps.c_str());
    const bool whole = exitCode == 0 && received > 0 && lost == 0 && outOfOrder == 0 && other == 0;
    return whole ? 0 : 1;
}

// Many exchanges and unplugs in a row keep the process's open descriptors
// and resident memory where they were: nothing of a closed or unplugged
// reader stays behind. The figures go to the case's line.
#include <dirent.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "exchange.h"
#include "library.h"
#include "virtual_readers.h"

namespace kernel_cases {
namespace {

constexpr int kExchanges = 5000;
constexpr int kUnplugs = 100;
// Resident memory may move by a few pages (the heap, a thread's stack);
// a leak of one connection, descriptor or thread per round would be far more.
constexpr long kRssSlackKiB = 2048;

const Bytes kSoakFrame = {0x02, 0x41, 0x42, 0x03, 0x5A};

// What the process holds now.
struct Holdings {
    int fds = 0;
    long rssKiB = 0;
};

Holdings Now() {
    Holdings now;
    if (DIR* fds = ::opendir("/proc/self/fd")) {
        while (const dirent* entry = ::readdir(fds)) {
            if (entry->d_name[0] != '.') ++now.fds;
        }
        ::closedir(fds);
        --now.fds;  // the directory's own
    }
    std::ifstream statm("/proc/self/statm");
    long size = 0;
    long resident = 0;
    statm >> size >> resident;
    now.rssKiB = resident * (::sysconf(_SC_PAGESIZE) / 1024);
    return now;
}

std::string Figures(const Holdings& before, const Holdings& after) {
    return "fds " + std::to_string(before.fds) + " -> " + std::to_string(after.fds) + ", RSS " +
           std::to_string(before.rssKiB) + " -> " + std::to_string(after.rssKiB) + " KiB";
}

std::string Milliseconds(double ms) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", ms);
    return text;
}

void ExpectFlat(const Holdings& before, const Holdings& after) {
    EXPECT_EQ(after.fds, before.fds) << "descriptors left behind";
    EXPECT_LE(after.rssKiB - before.rssKiB, kRssSlackKiB) << "resident memory grew";
}

// One open, write, read of the echo and close; false when any of them failed.
bool Exchange() {
    const Opened opened = Open(0);
    if (opened.code != TLX8_OK) return false;
    const bool echoed =
        Write(opened.device, kSoakFrame).code == TLX8_OK && Read(opened.device, 1000).frame == kSoakFrame;
    return Tlx8().Close(opened.device) == TLX8_OK && echoed;
}

TEST(Soak, FiveThousandExchangesKeepDescriptorsAndMemoryFlat) {
    VirtualReaders readers({"VR-SOAK"});
    // The first rounds make what stays for good (the device list, the heap).
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(Exchange());
    const Holdings before = Now();
    const Clock::time_point start = Clock::now();
    int failed = 0;
    for (int i = 0; i < kExchanges; ++i) failed += Exchange() ? 0 : 1;
    const long long ms = MsSince(start);
    const Holdings after = Now();
    EXPECT_EQ(failed, 0);
    ExpectFlat(before, after);
    Detail(std::to_string(kExchanges) + " open/write/read/close in " + std::to_string(ms) + " ms; " +
           Figures(before, after));
}

TEST(Soak, HundredUnplugsUnderAWaitingReadAreEachDeviceGone) {
    VirtualReaders readers({"VR-SOAKED"});
    // One round first, for what stays for good.
    const auto round = [&readers](double& unplugMs) {
        const Opened opened = Open(0);
        if (opened.code != TLX8_OK) return false;
        std::future<Received> read = ReadOnAnotherThread(opened.device, 5000);
        // Into its wait.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const Clock::time_point pulled = Clock::now();
        readers.Unplug("VR-SOAKED");
        const Received ended = read.get();
        unplugMs = std::chrono::duration<double, std::milli>(ended.end - pulled).count();
        const bool gone = ended.code == TLX8_ERR_NO_DEVICE;
        const bool closed = Tlx8().Close(opened.device) == TLX8_OK;
        readers.Plug("VR-SOAKED");
        return gone && closed;
    };
    double unplugMs = 0;
    ASSERT_TRUE(round(unplugMs));
    const Holdings before = Now();
    int gone = 0;
    std::vector<double> latencies;
    for (int i = 0; i < kUnplugs; ++i) {
        gone += round(unplugMs) ? 1 : 0;
        latencies.push_back(unplugMs);
    }
    const Holdings after = Now();
    EXPECT_EQ(gone, kUnplugs) << "not every unplug gave device gone";
    EXPECT_TRUE(Exchange()) << "the reader plugged back in";
    ExpectFlat(before, after);
    std::sort(latencies.begin(), latencies.end());
    Detail(std::to_string(gone) + "/" + std::to_string(kUnplugs) + " device gone, read ended " +
           Milliseconds(latencies[kUnplugs / 2]) + " ms (median), " + Milliseconds(latencies.back()) +
           " ms at most after the unplug command; " + Figures(before, after));
}

}  // namespace
}  // namespace kernel_cases

/*
 * Times the same write-and-echo round trip through raw hidraw, raw hidapi and the library, and
 * prints their medians side by side. Each way is three closures over one shared handle, which have
 * to be called in the order open, trip, close. Block() times many trips between one open and one
 * close, OpenAndClose() times just those two, and CompareRoundTrips() runs both over the three
 * ways. The device at the other end has to send each report back.
 */
#include "round_trips.h"

#include <fcntl.h>
#include <hidapi.h>
#include <poll.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "figures.h"
#include "library.h"

namespace kernel_bench {
namespace {

constexpr int kTripsPerBlock = 50;
constexpr int kWaitMs = 1000;

// One kind of round trip: opens its device, makes one trip (false when it
// failed), closes it again.
struct Way {
    std::function<void()> open;
    std::function<bool()> trip;
    std::function<void()> close;
};

// The whole report as hidraw takes it: report id 0, then 64 bytes.
std::vector<uint8_t> Report() {
    // The frame lands at indexes 1 to 5 and the rest stays zero, so the report is 65 bytes
    // whatever the frame's length.
    std::vector<uint8_t> report(1 + TLX8_REPORT_SIZE, 0);
    const uint8_t frame[] = {0x02, 0x41, 0x42, 0x03, 0x5A};
    for (size_t i = 0; i < sizeof frame; ++i) report[1 + i] = frame[i];
    return report;
}

Way RawHidraw(const std::string& node) {
    // The closures copy the pointer, not the descriptor, so what `open` stores is what `trip` and
    // `close` use.
    auto fd = std::make_shared<int>(-1);
    return Way{[=] {
                   *fd = ::open(node.c_str(), O_RDWR | O_CLOEXEC);
                   if (*fd < 0) throw std::runtime_error("cannot open " + node);
               },
               [=] {
                   // Built once, in the uncounted first trip, so that the timed trips do not pay
                   // for it.
                   static const std::vector<uint8_t> report = Report();
                   if (::write(*fd, report.data(), report.size()) != static_cast<ssize_t>(report.size())) return false;
                   pollfd ready{*fd, POLLIN, 0};
                   // Anything but 1 is a timeout or an error, and ends the trip before a read that
                   // could block.
                   if (::poll(&ready, 1, kWaitMs) != 1) return false;
                   uint8_t echo[TLX8_REPORT_SIZE];
                   // The echo comes back without the report id: 64 bytes for the 65 written.
                   return ::read(*fd, echo, sizeof echo) == TLX8_REPORT_SIZE;
               },
               [=] { ::close(*fd); }};
}

Way RawHidapi(const std::string& node) {
    auto device = std::make_shared<hid_device*>(nullptr);
    return Way{[=] {
                   *device = hid_open_path(node.c_str());
                   if (*device == nullptr) throw std::runtime_error("hid_open_path failed on " + node);
               },
               [=] {
                   static const std::vector<uint8_t> report = Report();
                   if (hid_write(*device, report.data(), report.size()) != static_cast<int>(report.size()))
                       return false;
                   uint8_t echo[TLX8_REPORT_SIZE];
                   return hid_read_timeout(*device, echo, sizeof echo, kWaitMs) == TLX8_REPORT_SIZE;
               },
               [=] { hid_close(*device); }};
}

Way Library() {
    auto device = std::make_shared<uint32_t>(0);
    return Way{[=] {
                   // Opened by index, not by node, so the three ways meet the same device only
                   // when the reader at index 0 is the one behind `node`.
                   if (kernel_cases::Tlx8().Open(device.get(), 0) != TLX8_OK) {
                       throw std::runtime_error("tlx8Open failed");
                   }
               },
               [=] {
                   static const std::vector<uint8_t> report = Report();
                   int32_t written = 0;
                   // Skips the report id and hands over the frame's 5 bytes alone; the read below
                   // expects the same 5, where the raw ways take the whole report.
                   if (kernel_cases::Tlx8().Write(*device, report.data() + 1, 5, &written, kWaitMs) != TLX8_OK) {
                       return false;
                   }
                   uint8_t frame[TLX8_REPORT_SIZE];
                   int32_t received = 0;
                   return kernel_cases::Tlx8().Read(*device, frame, sizeof frame, &received, kWaitMs) == TLX8_OK &&
                          received == 5;
               },
               [=] { kernel_cases::Tlx8().Close(*device); }};
}

// The time per round trip of one block, in microseconds.
double Block(const Way& way) {
    way.open();
    // The first trip after an open meets cold caches; it is not counted.
    const bool warm = way.trip();
    const Clock::time_point start = Clock::now();
    bool ok = warm;
    for (int i = 0; i < kTripsPerBlock && ok; ++i) ok = way.trip();
    const Clock::time_point end = Clock::now();
    // Closed before the check, so a failed trip does not leave the device open.
    way.close();
    if (!ok) throw std::runtime_error("a round trip failed");
    return MicrosecondsBetween(start, end) / kTripsPerBlock;
}

}  // namespace

// The time of one open and close of each way, in microseconds (median).
double OpenAndClose(const Way& way, int times) {
    std::vector<double> each;
    for (int i = 0; i < times; ++i) {
        const Clock::time_point start = Clock::now();
        way.open();
        way.close();
        each.push_back(MicrosecondsBetween(start, Clock::now()));
    }
    return Median(each);
}

void CompareRoundTrips(const std::string& node, int blocks) {
    const Way ways[] = {RawHidraw(node), RawHidapi(node), Library()};
    std::vector<double> times[3];
    for (int block = 0; block < blocks; ++block) {
        // The ways take turns block by block, so a slow spell of the guest tends to fall on all
        // three, not on one.
        for (int way = 0; way < 3; ++way) times[way].push_back(Block(ways[way]));
    }
    const double opens[] = {OpenAndClose(ways[0], blocks), OpenAndClose(ways[1], blocks),
                            OpenAndClose(ways[2], blocks)};
    Row("open and close: raw hidraw, raw hidapi, the library",
        Fixed(opens[0]) + ", " + Fixed(opens[1]) + ", " + Fixed(opens[2]) + " us",
        Ratio(opens[2] / opens[1]) + " raw hidapi");
    const double hidraw = Median(times[0]);
    const double hidapi = Median(times[1]);
    const double library = Median(times[2]);
    const std::string blocksText =
        " (median of " + std::to_string(blocks) + " blocks of " + std::to_string(kTripsPerBlock) + ")";
    Row("round trip: raw hidraw (write, poll, read)", Fixed(hidraw) + " us" + blocksText,
        Ratio(hidraw / hidapi) + " raw hidapi");
    Row("round trip: raw hidapi (hid_write, hid_read_timeout)", Fixed(hidapi) + " us" + blocksText, "1.00x raw hidapi");
    // A negative difference brings its own minus sign from Fixed().
    Row("round trip: the library (tlx8Write, tlx8Read)", Fixed(library) + " us" + blocksText,
        Ratio(library / hidapi) + " raw hidapi (" + (library >= hidapi ? "+" : "") + Fixed(library - hidapi) + " us)");
    // What one look at the clock costs here, beside those figures.
    constexpr int kLooks = 1000;
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < kLooks; ++i) Clock::now();
    // Two decimals, since one look is short: 40 us for 1000 looks prints as 0.04 us.
    Row("steady_clock::now() in the guest", Fixed(MicrosecondsBetween(start, Clock::now()) / kLooks, 2) + " us", "");
}

}  // namespace kernel_bench

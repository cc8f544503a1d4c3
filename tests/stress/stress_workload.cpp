/*
 * Drives the library's tlx8 calls from eight threads at once and checks each result against a list
 * of allowed codes, and each stored count, text or frame against what the layer's readers should
 * give. RunWorkload opens the duplex handle first, starts the threads, joins them all and then
 * closes that handle. The threads do four kinds of work, each of the last three on readers of its
 * own: enumeration, open-write-read-close cycles, a writer and a reader sharing the duplex handle,
 * and a read that another thread's close must end. Every check goes through a Worker, which prints
 * a failure and sets a shared flag, and that flag decides the value returned.
 */
#include "stress_workload.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>

#include "tlx8.h"

namespace stress {
namespace {

// These bound the run: rounds for each enumerator, cycles for each cycler, and handles closed
// under a waiting read.
constexpr int kEnumerationRounds = 100;
constexpr int kCycles = 400;
constexpr int kCloses = 60;
// A day: only the close ends such a read. One that the close does not end
// keeps the test waiting until CTest's time limit fails it.
constexpr uint32_t kClosedReadTimeoutMs = 24 * 60 * 60 * 1000;
// One second for each ordinary write or read. The duplex threads count their patience in these
// timeouts, so a change here also changes how long they wait before they report a failure.
constexpr uint32_t kTimeoutMs = 1000;

// Set by any thread and read for the verdict after the join. Nothing sets it or the call count
// back, so both cover the whole life of the process.
std::atomic<bool> g_broken{false};
std::atomic<long> g_calls{0};
// Held while a whole line is printed, so that the messages of two threads do not mix.
std::mutex g_printing;

// One thread's part of the workload, named in what it reports.
class Worker {
public:
    // The name goes in front of every message, since the eight threads share one error stream.
    explicit Worker(std::string who) : who_(std::move(who)) {}

    // Records a failure and returns to the caller, which decides whether going on makes sense. The
    // promise text is built before the call even when the promise is kept, so it must not rely on
    // anything that only a failure sets up.
    void Require(bool kept, const std::string& promise) const {
        if (kept) return;
        const std::lock_guard<std::mutex> lock(g_printing);
        std::cerr << "broken promise: " << who_ << ": " << promise << "\n";
        g_broken = true;
    }

    // True when `result` is one that the layer documents for this call.
    bool Expect(const char* call, int32_t result, std::initializer_list<int32_t> documented) const {
        // Counted before the check, so a call with a wrong result is in the printed total too.
        ++g_calls;
        const bool kept = std::find(documented.begin(), documented.end(), result) != documented.end();
        // Joins the allowed codes for the message: one code stands alone, two become "x or y".
        std::string among;
        for (const int32_t code : documented) among += (among.empty() ? "" : " or ") + std::to_string(code);
        Require(kept, std::string(call) + " gave " + std::to_string(result) + ", not " + among);
        return kept;
    }

private:
    std::string who_;
};

// 02, a tag, the sequence in four hex digits, 03 and 'Z': the one 0x03 is
// the end-of-frame byte, so the frame comes back whole and nothing more.
std::vector<uint8_t> Frame(char tag, int sequence) {
    // Four digits and the terminator. The mask below keeps any sequence within them: 26 gives
    // "001A", and 65536 would give "0000" again, far above the counts used here.
    char digits[5];
    std::snprintf(digits, sizeof digits, "%04X", static_cast<unsigned>(sequence) & 0xFFFF);
    return {0x02,
            static_cast<uint8_t>(tag),
            static_cast<uint8_t>(digits[0]),
            static_cast<uint8_t>(digits[1]),
            static_cast<uint8_t>(digits[2]),
            static_cast<uint8_t>(digits[3]),
            0x03,
            'Z'};
}

// Pads the frame with zeros to the full report size, the form in which the layer's answer gets it
// and in which DuplexReport gives it out. The frame comes by value, so the caller's own stays at
// its eight bytes.
std::vector<uint8_t> Report(std::vector<uint8_t> frame) {
    frame.resize(TLX8_REPORT_SIZE, 0);
    return frame;
}

// The length is compared first, so the bytes are looked at only when the call reported exactly the
// frame's size. A count left at its initial -1 therefore never matches.
bool Received(const uint8_t* reply, int32_t received, const std::vector<uint8_t>& frame) {
    return received == static_cast<int32_t>(frame.size()) && std::equal(frame.begin(), frame.end(), reply);
}

// Counts, texts and lookups of every reader: the same answers however many threads ask.
void Enumerate(const Layer& layer, int who) {
    // A failed check does not end this thread: the lookups do not depend on one another, and each
    // later one is still worth checking. The layer must have at least one reader, as the rounds
    // are taken modulo their number.
    const Worker worker("enumerator " + std::to_string(who));
    const auto readers = static_cast<int32_t>(layer.readers.size());
    for (int round = 0; round < kEnumerationRounds; ++round) {
        // An impossible count, so that a call that reports success without storing one is noticed.
        int32_t count = -1;
        worker.Expect("tlx8GetDeviceCount", tlx8GetDeviceCount(&count, 0), {TLX8_OK});
        worker.Require(count == readers, "tlx8GetDeviceCount counted " + std::to_string(count));
        // The rounds go through the readers in turn. With the four of FourReaders, round 5 takes
        // reader 1 with product 0x0009, and the count expected for that product is 2.
        const uint16_t productId = layer.readers[static_cast<size_t>(round % readers)].productId;
        const auto ofProduct = std::count_if(layer.readers.begin(), layer.readers.end(),
                                             [&](const Reader& r) { return r.productId == productId; });
        worker.Expect("tlx8GetDeviceCount of one product", tlx8GetDeviceCount(&count, productId), {TLX8_OK});
        worker.Require(count == ofProduct, "tlx8GetDeviceCount of one product counted " + std::to_string(count));
        worker.Expect("tlx8GetDeviceCount of no reader's product", tlx8GetDeviceCount(&count, 0x7777),
                      {TLX8_ERR_NO_DEVICE});

        // Goes one index beyond the last reader on purpose: with four readers, 0 to 3 must give
        // texts and 4 must give the no-device code.
        for (int32_t index = 0; index <= readers; ++index) {
            char serial[TLX8_TEXT_LIMIT] = "";
            char product[TLX8_TEXT_LIMIT] = "";
            if (index == readers) {
                worker.Expect("tlx8GetSerialNumber past the last", tlx8GetSerialNumber(index, 0, serial),
                              {TLX8_ERR_NO_DEVICE});
                continue;
            }
            const Reader& reader = layer.readers[static_cast<size_t>(index)];
            worker.Expect("tlx8GetSerialNumber", tlx8GetSerialNumber(index, 0, serial), {TLX8_OK});
            worker.Require(reader.serialNumber == serial, "serial number " + std::to_string(index) + " is " + serial);
            worker.Expect("tlx8GetDescriptionByIndex", tlx8GetDescriptionByIndex(index, 0, product), {TLX8_OK});
            worker.Require(reader.product == product, "product " + std::to_string(index) + " is " + product);
        }

        // The lookup by serial number is the reverse of the lookup by index: the serial number of
        // reader `wanted` must lead back to that same index.
        const int32_t wanted = round % readers;
        const Reader& reader = layer.readers[static_cast<size_t>(wanted)];
        int32_t index = -1;
        worker.Expect("tlx8GetIndex", tlx8GetIndex(reader.serialNumber.c_str(), &index), {TLX8_OK});
        worker.Require(index == wanted, "tlx8GetIndex found " + std::to_string(index));
        worker.Expect("tlx8GetIndex of no reader", tlx8GetIndex("NO-SUCH-READER", &index), {TLX8_ERR_NO_DEVICE});
        // A failed lookup must store 0 and not leave the index as it was. In round 1, for example,
        // the lookup before has just stored 1, so an untouched value would show.
        worker.Require(index == 0, "tlx8GetIndex of no reader stored " + std::to_string(index));
        char product[TLX8_TEXT_LIMIT] = "";
        worker.Expect("tlx8GetDescriptionBySerialNumber",
                      tlx8GetDescriptionBySerialNumber(reader.serialNumber.c_str(), product), {TLX8_OK});
        worker.Require(reader.product == product, std::string("tlx8GetDescriptionBySerialNumber gave ") + product);
        char port[TLX8_PORT_TEXT_SIZE] = "";
        worker.Expect("tlx8GetPort", tlx8GetPort(reader.serialNumber.c_str(), port), {TLX8_OK});
        worker.Require(std::strcmp(port, "USB-HID") == 0, std::string("tlx8GetPort gave ") + port);
        int32_t type = -1;
        worker.Expect("tlx8GetDeviceType", tlx8GetDeviceType(reader.serialNumber.c_str(), &type), {TLX8_OK});
        worker.Require(type == TLX8_DEVICE_TYPE_USB_HID, "tlx8GetDeviceType gave " + std::to_string(type));
        char version[64] = "";
        worker.Expect("tlx8LibVer", tlx8LibVer(version, sizeof version), {0});
        // Only the 22 characters of the fixed prefix are compared, so the version number after
        // them may change freely.
        worker.Require(std::strncmp(version, "Korvo TLX-8 Lib ver - ", 22) == 0,
                       std::string("tlx8LibVer gave ") + version);
    }
}

// Open, write a frame, read it back, close: over and over on one reader.
void Cycle(const Layer& layer, int who) {
    const Worker worker("cycler " + std::to_string(who));
    // Each cycler has a reader to itself: 0 works on reader 1 with the tag 'a', 1 on reader 2 with
    // the tag 'b'. A frame that strays from one to the other thus differs in its tag.
    const uint32_t reader = kCycleReaders[who];
    for (int cycle = 0; cycle < kCycles; ++cycle) {
        uint32_t device = 0;
        // Without a handle there is nothing to write or close, so the cycle ends here and the next
        // one tries again.
        if (!worker.Expect("tlx8Open", tlx8Open(&device, reader), {TLX8_OK})) continue;
        worker.Require(device != 0, "tlx8Open named the device 0");
        const std::vector<uint8_t> frame = Frame(static_cast<char>('a' + who), cycle);
        int32_t written = -1;
        const int32_t wrote =
            tlx8Write(device, frame.data(), static_cast<uint32_t>(frame.size()), &written, kTimeoutMs);
        if (worker.Expect("tlx8Write", wrote, {TLX8_OK})) {
            worker.Require(written == static_cast<int32_t>(frame.size()),
                           "tlx8Write counted " + std::to_string(written));
            // Must come before the read: where the layer does not echo by itself, this call makes
            // the report that the read waits for.
            layer.answer(reader, Report(frame));
            uint8_t reply[TLX8_REPORT_SIZE] = {};
            int32_t received = -1;
            // A timeout only when the closed-while-read thread, reading a handle number that this
            // open took over after its close, took the reply first.
            const int32_t read = tlx8Read(device, reply, sizeof reply, &received, kTimeoutMs);
            if (worker.Expect("tlx8Read", read, {TLX8_OK, TLX8_ERR_TIMEOUT}) && read == TLX8_OK) {
                worker.Require(Received(reply, received, frame), "tlx8Read gave another frame than was written");
            }
        }
        // Reached after a failed write or read as well, so that the handle is given back before
        // the next cycle opens the reader again.
        worker.Expect("tlx8Close", tlx8Close(device), {TLX8_OK});
    }
}

// A writer and a reader on one handle at once: every frame comes back once, in order.
std::atomic<bool> g_writerDone{false};

// A frame is sent again only after a timeout, and the next one starts only once this one is
// accepted, which keeps the sequence in order for DuplexRead.
void DuplexWrite(const Layer& layer, uint32_t device) {
    const Worker worker("duplex writer");
    for (int sequence = 0; sequence < kDuplexFrames; ++sequence) {
        const std::vector<uint8_t> frame = Frame('D', sequence);
        for (int attempt = 0;; ++attempt) {
            int32_t written = -1;
            // A timeout when the reader has not yet taken the reports waiting.
            const int32_t wrote =
                tlx8Write(device, frame.data(), static_cast<uint32_t>(frame.size()), &written, kTimeoutMs);
            if (!worker.Expect("tlx8Write", wrote, {TLX8_OK, TLX8_ERR_TIMEOUT})) return;
            if (wrote == TLX8_OK) {
                worker.Require(written == static_cast<int32_t>(frame.size()),
                               "tlx8Write counted " + std::to_string(written));
                layer.answer(kDuplexReader, Report(frame));
                break;
            }
            // Attempts count from 0 for each frame, so the twenty-first timeout in a row on the
            // same frame gives up. Slow progress over many frames does not add up.
            if (attempt == 20) {
                worker.Require(false, "the reader took no report in 20 s");
                return;
            }
        }
    }
    // Set after the last frame was written and answered, so a reader that sees it knows that no
    // further frame is coming.
    g_writerDone = true;
}

// `next` moves on only when exactly the expected frame arrives. A lost, repeated or swapped frame
// therefore shows at once: if frame 5 is lost, frame 6 arrives while 5 is expected.
void DuplexRead(uint32_t device) {
    const Worker worker("duplex reader");
    int idleAfterWriter = 0;
    for (int next = 0; next < kDuplexFrames;) {
        uint8_t reply[TLX8_REPORT_SIZE] = {};
        int32_t received = -1;
        // Taken before the read, not after it. Otherwise a read that timed out just as the writer
        // finished would count as idle although the last frame may have come too late for it.
        const bool writerDone = g_writerDone;
        const int32_t read = tlx8Read(device, reply, sizeof reply, &received, kTimeoutMs);
        if (!worker.Expect("tlx8Read", read, {TLX8_OK, TLX8_ERR_TIMEOUT})) return;
        if (read == TLX8_ERR_TIMEOUT) {
            // Three timeouts in all, not in a row, among reads that began after the writer was
            // done. Earlier timeouts only mean that the writer was slow.
            if (writerDone && ++idleAfterWriter == 3) {
                worker.Require(false, "frames written were never read: " + std::to_string(next) + " of " +
                                          std::to_string(kDuplexFrames) + " came back");
                return;
            }
            continue;
        }
        if (!Received(reply, received, Frame('D', next))) {
            worker.Require(false,
                           "frame " + std::to_string(next) + " did not come back next, or not as it was written");
            return;
        }
        ++next;
    }
}

// One thread opens and closes a handle while the other is reading it.
struct Handoff {
    // The stages go from Idle to Opened, Reading and ReadOver, then back to Opened for the next
    // handle, and end at Finished. The closer sets Opened and Finished, the reader Reading and
    // ReadOver.
    enum Stage { Idle, Opened, Reading, ReadOver, Finished };
    std::mutex mutex;
    std::condition_variable changed;
    Stage stage = Idle;
    // This and `readBroken` are used without the lock. Each is written before a Set and read by
    // the other thread after the Await that sees that stage, and the mutex taken in both makes the
    // value visible.
    uint32_t device = 0;
    bool readBroken = false;  // the last read broke a promise: no use going on

    void Set(Stage next) {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            stage = next;
        }
        // Notified after the lock is released, so that the woken thread does not run straight into
        // a held mutex.
        changed.notify_all();
    }
    // Waits for one of two stages; returns the one reached.
    Stage Await(Stage one, Stage other) {
        std::unique_lock<std::mutex> lock(mutex);
        // The condition is checked before waiting and after each wake-up, so a stage set earlier
        // is seen and a spurious wake-up does no harm. A caller that waits for a single stage
        // passes it twice.
        changed.wait(lock, [&] { return stage == one || stage == other; });
        return stage;
    }
};

void CloseWhileRead(Handoff& handoff) {
    const Worker worker("closer");
    for (int close = 0; close < kCloses; ++close) {
        uint32_t device = 0;
        if (!worker.Expect("tlx8Open", tlx8Open(&device, kClosedWhileReadReader), {TLX8_OK})) break;
        handoff.device = device;  // published by Set
        handoff.Set(Handoff::Opened);
        handoff.Await(Handoff::Reading, Handoff::Reading);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));  // the read under way, most likely
        worker.Expect("tlx8Close", tlx8Close(device), {TLX8_OK});
        // The next open must wait for this, because it overwrites `device` and the stage while the
        // reader could still be busy with the old handle.
        handoff.Await(Handoff::ReadOver, Handoff::ReadOver);
        if (handoff.readBroken) break;
    }
    // Reached from both breaks as well as from the normal end, since the reader leaves its loop
    // only on this stage.
    handoff.Set(Handoff::Finished);
}

void ReadWhileClosed(Handoff& handoff) {
    const Worker worker("reader of a handle being closed");
    for (;;) {
        if (handoff.Await(Handoff::Opened, Handoff::Finished) == Handoff::Finished) return;
        const uint32_t device = handoff.device;
        // Announced before the read starts, as the thread cannot say anything once it is waiting
        // inside the call. The closer's short sleep covers the gap.
        handoff.Set(Handoff::Reading);
        uint8_t reply[TLX8_REPORT_SIZE] = {};
        int32_t received = -1;
        // The close ends the read: the handle names no open device. A frame only when the read
        // began after the close and a cycler's open had taken the handle's number.
        handoff.readBroken = !worker.Expect("tlx8Read of a handle being closed",
                                            tlx8Read(device, reply, sizeof reply, &received, kClosedReadTimeoutMs),
                                            {TLX8_ERR_NO_DEVICE, TLX8_OK});  // published by Set
        handoff.Set(Handoff::ReadOver);
    }
}

}  // namespace

std::vector<Reader> FourReaders() {
    // The order is the index order that the enumerators expect. The products alternate, so a count
    // by product has to pick readers that are not neighbours: 0 and 2 for 0x0008, 1 and 3 for
    // 0x0009.
    return {{"STRESS-A", "Reader A", 0x0008},
            {"STRESS-B", "Reader B", 0x0009},
            {"STRESS-C", "Reader C", 0x0008},
            {"STRESS-D", "Reader D", 0x0009}};
}

// Builds the report anew from its number alone, so a caller can check what went out without any
// record kept by the writer.
std::vector<uint8_t> DuplexReport(int sequence) { return Report(Frame('D', sequence)); }

bool RunWorkload(const Layer& layer) {
    const Worker main("main");
    // The duplex handle stays open throughout, so that no other open takes its number.
    uint32_t duplex = 0;
    if (!main.Expect("tlx8Open", tlx8Open(&duplex, kDuplexReader), {TLX8_OK})) return false;

    // Lives on this stack frame, like the references handed to the threads. The join below must
    // stay ahead of every return once the first thread has started.
    Handoff handoff;
    std::vector<std::thread> threads;
    threads.emplace_back(Enumerate, std::cref(layer), 0);
    threads.emplace_back(Enumerate, std::cref(layer), 1);
    threads.emplace_back(Cycle, std::cref(layer), 0);
    threads.emplace_back(Cycle, std::cref(layer), 1);
    threads.emplace_back(DuplexWrite, std::cref(layer), duplex);
    threads.emplace_back(DuplexRead, duplex);
    threads.emplace_back(CloseWhileRead, std::ref(handoff));
    threads.emplace_back(ReadWhileClosed, std::ref(handoff));
    for (std::thread& thread : threads) thread.join();

    main.Expect("tlx8Close", tlx8Close(duplex), {TLX8_OK});
    // Closed, the handle names nothing.
    main.Expect("tlx8Close of a closed handle", tlx8Close(duplex), {TLX8_ERR_NO_DEVICE});
    const uint8_t frame[1] = {0x41};
    // A null count and a zero timeout: the closed handle alone must decide the result.
    main.Expect("tlx8Write to a closed handle", tlx8Write(duplex, frame, 1, nullptr, 0), {TLX8_ERR_NO_DEVICE});

    std::cout << layer.name << ": 8 threads, " << g_calls << " calls, "
              << (g_broken ? "broken promises above" : "every result one the layer documents") << "\n";
    return !g_broken;
}

}  // namespace stress

// The trace layer as a host sees it: this program is linked against it as
// against any HID layer, and it forwards to the simulated readers. Every
// call must come back as the simulated layer gives it, and be traced as one
// line with its arguments, bytes and status.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "hid/KorvoUsbHid.h"
#include "hid/trace/forward_target.h"
#include "platform/shared_module.h"
#include "trace_file.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

using korvo_hid_trace::HidOperations;
using trace_test::Calls;
using trace_test::TraceFileSize;
using trace_test::TraceLinesAfter;

// Both simulated readers answer to this family, so a count with model 0 gives 2.
constexpr uint16_t kFamily = 0x23E7;

// The simulated readers' layer.
std::string SimLayer() { return trace_test::FromThisProgram(TRACE_TEST_SIM_LAYER); }

// Settings are read on the first call: made before any test runs.
const bool kSettingsMade = [] {
#ifndef _WIN32
    // The usual mask, which would let a file created 0644 keep its read bits for others.
    umask(022);
#endif
    trace_test::UseOwnTraceFile();
    // Semicolons separate the readers and commas their fields: serial number, product and, for the
    // second, a model id in hex. The quotes and the tab are there to be escaped in the trace. The
    // model id lets a search for 0x0031 find just one of the two.
    trace_test::SetVariable("KORVO_HID_SIM_READERS", "TRACE-1,Trace \"quoted\"\tone;TRACE-2,Other,0031");
    trace_test::SetVariable("KORVO_HID_TRACE_TARGET", SimLayer());
    return true;
}();

// The result goes out through a reference because ASSERT_NE needs a function that returns void. It
// leaves only this helper, so after a failure the caller goes on with a null pointer in that
// place.
template <typename Function>
void Bind(korvo_platform::ModuleHandle module, const char* name, Function& function) {
    function = reinterpret_cast<Function>(korvo_platform::ModuleFunction(module, name));
    ASSERT_NE(function, nullptr) << name;
}

// Loads the simulated layer by its file, past the trace layer, to get the answers the traced calls
// are compared with. The module is not unloaded here, since the returned pointers lead into it.
HidOperations Direct() {
    std::string error;
    const korvo_platform::ModuleHandle module = korvo_platform::LoadModule(SimLayer(), error);
    EXPECT_NE(module, nullptr) << SimLayer() << ": " << error;
    HidOperations hid;
    // EXPECT_NE does not return, and there is no module to look the functions up in.
    if (module == nullptr) return hid;
    Bind(module, "GetHidUsbDeviceCount", hid.count);
    Bind(module, "GetHidUsbDeviceSerialNumber", hid.serialNumber);
    Bind(module, "GetHidUsbDeviceProduct", hid.product);
    Bind(module, "HidUsbOpenDevice", hid.open);
    Bind(module, "HidUsbCloseDevice", hid.close);
    Bind(module, "HidUsbWrite", hid.write);
    Bind(module, "HidUsbRead", hid.read);
    return hid;
}

// The functions this program is linked against, in the same table as those from Direct, so that
// HostRun can go over either without knowing which.
HidOperations Traced() {
    HidOperations hid;
    hid.count = &GetHidUsbDeviceCount;
    hid.serialNumber = &GetHidUsbDeviceSerialNumber;
    hid.product = &GetHidUsbDeviceProduct;
    hid.open = &HidUsbOpenDevice;
    hid.close = &HidUsbCloseDevice;
    hid.write = &HidUsbWrite;
    hid.read = &HidUsbRead;
    return hid;
}

// Decimal, each value followed by a comma: 02 48 gives "2,72,". Callers pass the whole buffer, so
// bytes changed beyond the reported count show as well.
std::string Bytes(const uint8_t* bytes, size_t length) {
    std::string text;
    for (size_t i = 0; i < length; ++i) text += std::to_string(bytes[i]) + ",";
    return text;
}

// A host's run over the seven operations, with arguments good and bad. What
// it saw of each call, but for the device value, which goes to `device`.
std::vector<std::string> HostRun(const HidOperations& hid, uint32_t& device) {
    std::vector<std::string> seen;
    seen.push_back("count " + std::to_string(hid.count(kFamily, 0)));
    seen.push_back("count " + std::to_string(hid.count(kFamily, 0x0031)));
    char text[127];
    std::memset(text, 'x', sizeof text);
    HidStatus status = hid.serialNumber(1, kFamily, 0, text, 126);
    seen.push_back("serial " + std::to_string(status) + " " + text);
    // Room for five characters and the terminator, so the product name is cut to "Trace" and the
    // status tells that the buffer was too small.
    status = hid.product(0, kFamily, 0, text, 6);
    seen.push_back("product " + std::to_string(status) + " " + text);
    status = hid.product(0, kFamily, 0, text, 126);
    seen.push_back("product " + std::to_string(status) + " " + text);
    // Two readers match, with indexes 0 and 1, so 2 is the first index beyond them.
    seen.push_back("serial " + std::to_string(hid.serialNumber(2, kFamily, 0, text, 126)));
    seen.push_back("serial " + std::to_string(hid.serialNumber(0, kFamily, 0, nullptr, 126)));

    seen.push_back("open " + std::to_string(hid.open(nullptr, 0, kFamily, 0, 0)));
    // Only the second reader has this model, so index 0 of the matches is that one. The calls
    // below depend on the device value set here.
    seen.push_back("open " + std::to_string(hid.open(&device, 0, kFamily, 0x0031, 0)));

    const uint8_t report[] = {0x02, 0x48, 0x49, 0x03, 0x00};
    // One byte more than the 64 a report can hold. The write is refused, and the trace shows the
    // first 64 bytes followed by the full length.
    uint8_t tooLong[65];
    std::memset(tooLong, 0x41, sizeof tooLong);
    int32_t count = -1;
    status = hid.write(device, report, sizeof report, 0, &count, 1000);
    seen.push_back("write " + std::to_string(status) + " " + std::to_string(count));
    // A second report, sent before anything is read, so that two replies are waiting. It also
    // tries a null count, which the layer accepts.
    seen.push_back("write " + std::to_string(hid.write(device, report, 3, 0, nullptr, 1000)));
    count = -1;
    status = hid.write(device, tooLong, sizeof tooLong, 0, &count, 1000);
    seen.push_back("write " + std::to_string(status) + " " + std::to_string(count));
    // 0x100 is the first report id that does not fit in a byte, and it is refused.
    status = hid.write(device, report, sizeof report, 0x100, nullptr, 1000);
    seen.push_back("write " + std::to_string(status));

    uint8_t buffer[64] = {};
    count = -1;
    // The reader sends back what was written, in order: this read gets the five bytes of the first
    // write. The two refused writes leave no reply.
    status = hid.read(device, buffer, sizeof buffer, 0, &count, 1000);
    seen.push_back("read " + std::to_string(status) + " " + std::to_string(count) + " " + Bytes(buffer, 64));
    // Cleared so that the five bytes of the first read cannot pass for bytes placed by the next
    // one.
    std::memset(buffer, 0, sizeof buffer);
    // The three-byte reply meets a buffer length of 2, so only 02 48 arrives. Without a count the
    // trace cannot tell how many bytes were placed; it shows the given length under "buffer="
    // instead of "report=".
    status = hid.read(device, buffer, 2, 0, nullptr, 1000);
    seen.push_back("read " + std::to_string(status) + " " + Bytes(buffer, 64));
    count = -1;
    // Both replies have been taken, so with a timeout of 0 this returns at once with a timeout
    // status and a count of 0.
    status = hid.read(device, buffer, sizeof buffer, 0, &count, 0);
    seen.push_back("read " + std::to_string(status) + " " + std::to_string(count));

    seen.push_back("close " + std::to_string(hid.close(device)));
    // Closing again, and reading after that, must both give the status for a device that is not
    // open.
    seen.push_back("close " + std::to_string(hid.close(device)));
    count = -1;
    status = hid.read(device, buffer, sizeof buffer, 0, &count, 0);
    seen.push_back("read " + std::to_string(status) + " " + std::to_string(count));
    return seen;
}

TEST(TraceLayer, ForwardsEveryCallUnchangedAndTracesEachOne) {
    ASSERT_TRUE(kSettingsMade);
    const size_t start = TraceFileSize();
    uint32_t tracedDevice = 0;
    const std::vector<std::string> traced = HostRun(Traced(), tracedDevice);
    // Taken before the direct run, so that the number of lines can be compared afterwards.
    const std::vector<std::string> lines = TraceLinesAfter(start);

    uint32_t directDevice = 0;
    // The traced run has used up its replies and closed its device, so this one starts from the
    // same state. The device value may differ between the runs, which is why it is kept out of
    // what they compare.
    const std::vector<std::string> direct = HostRun(Direct(), directDevice);
    EXPECT_EQ(traced, direct);
    EXPECT_EQ(TraceLinesAfter(start).size(), lines.size()) << "calls made directly were traced";

    const std::string d = std::to_string(tracedDevice);
    const std::string report = "02 48 49 03 00";
    std::string tooLong;
    // 64 times "41" with single spaces between, the most the trace shows of the 65 bytes written.
    for (int i = 0; i < 64; ++i) tooLong += i == 0 ? "41" : " 41";
    // In the order of the calls in HostRun, so a call added or moved there needs the same change
    // here. Arguments stand before the arrow, and null pointers are named among them; status and
    // results stand after it.
    const std::vector<std::string> expected = {
        "GetHidUsbDeviceCount(familyId=0x23E7, modelId=0x0000) -> 2",
        "GetHidUsbDeviceCount(familyId=0x23E7, modelId=0x0031) -> 1",
        "GetHidUsbDeviceSerialNumber(index=1, familyId=0x23E7, modelId=0x0000, capacity=126) -> KORVO_HID_OK "
        "text=\"TRACE-2\"",
        "GetHidUsbDeviceProduct(index=0, familyId=0x23E7, modelId=0x0000, capacity=6) -> "
        "KORVO_HID_BUFFER_TOO_SMALL text=\"Trace\"",
        "GetHidUsbDeviceProduct(index=0, familyId=0x23E7, modelId=0x0000, capacity=126) -> KORVO_HID_OK "
        "text=\"Trace \\\"quoted\\\"\\x09one\"",
        "GetHidUsbDeviceSerialNumber(index=2, familyId=0x23E7, modelId=0x0000, capacity=126) -> KORVO_HID_NO_DEVICE",
        "GetHidUsbDeviceSerialNumber(index=0, familyId=0x23E7, modelId=0x0000, text=null, capacity=126) -> "
        "KORVO_HID_INVALID_ARGUMENT",
        "HidUsbOpenDevice(device=null, flags=0, familyId=0x23E7, modelId=0x0000, index=0) -> "
        "KORVO_HID_INVALID_ARGUMENT",
        "HidUsbOpenDevice(flags=0, familyId=0x23E7, modelId=0x0031, index=0) -> KORVO_HID_OK device=" + d,
        "HidUsbWrite(device=" + d + ", length=5, reportId=0, timeoutMs=1000, report=" + report +
            ") -> KORVO_HID_OK count=6",
        "HidUsbWrite(device=" + d +
            ", length=3, reportId=0, timeoutMs=1000, report=02 48 49, count=null) -> "
            "KORVO_HID_OK",
        "HidUsbWrite(device=" + d + ", length=65, reportId=0, timeoutMs=1000, report=" + tooLong +
            " ... (65 bytes)) -> KORVO_HID_INVALID_ARGUMENT count=0",
        "HidUsbWrite(device=" + d + ", length=5, reportId=256, timeoutMs=1000, report=" + report +
            ", count=null) -> KORVO_HID_INVALID_ARGUMENT",
        "HidUsbRead(device=" + d + ", length=64, reportId=0, timeoutMs=1000) -> KORVO_HID_OK count=5 report=" + report,
        "HidUsbRead(device=" + d + ", length=2, reportId=0, timeoutMs=1000, count=null) -> KORVO_HID_OK buffer=02 48",
        "HidUsbRead(device=" + d + ", length=64, reportId=0, timeoutMs=0) -> KORVO_HID_TIMEOUT count=0",
        "HidUsbCloseDevice(device=" + d + ") -> KORVO_HID_OK",
        "HidUsbCloseDevice(device=" + d + ") -> KORVO_HID_NOT_OPEN",
        "HidUsbRead(device=" + d + ", length=64, reportId=0, timeoutMs=0) -> KORVO_HID_NOT_OPEN count=0",
    };
    EXPECT_EQ(Calls(lines), expected);
    // Nothing but traced calls: every line has the trace's form.
    EXPECT_EQ(Calls(lines).size(), lines.size());
}

#ifndef _WIN32
TEST(TraceLayer, CreatesTheTraceFileForItsOwnerOnly) {
    // The trace holds the frames of the cards read, personal data.
    ASSERT_TRUE(kSettingsMade);
    // Makes sure that the trace file exists when this test is run alone.
    GetHidUsbDeviceCount(kFamily, 0);
    struct stat status {};
    ASSERT_EQ(stat(trace_test::TraceFilePath().c_str(), &status), 0) << trace_test::TraceFilePath();
    // The mask drops the file type and keeps the permissions with the setuid, setgid and sticky
    // bits. Only reading and writing by the owner may remain.
    EXPECT_EQ(status.st_mode & 07777, 0600u);
}
#endif

TEST(TraceLayer, TellsHowLongEachCallTook) {
    const size_t start = TraceFileSize();
    uint32_t device = 0;
    ASSERT_EQ(HidUsbOpenDevice(&device, 0, kFamily, 0, 0), KORVO_HID_OK);
    uint8_t buffer[64];
    // Nothing was written to this device, so there is no reply to end the wait early.
    EXPECT_EQ(HidUsbRead(device, buffer, sizeof buffer, 0, nullptr, 50), KORVO_HID_TIMEOUT);
    EXPECT_EQ(HidUsbCloseDevice(device), KORVO_HID_OK);

    const std::vector<std::string> lines = TraceLinesAfter(start);
    // Open, read and close: the read is lines[1].
    ASSERT_EQ(lines.size(), 3u);
    trace_test::TracedCall read;
    ASSERT_TRUE(trace_test::ParseTracedCall(lines[1], read)) << lines[1];
    // rfind with position 0 matches only at the start of the text.
    EXPECT_EQ(read.call.rfind("HidUsbRead(", 0), 0u) << read.call;
    // The read waited its whole timeout, and the line says so.
    EXPECT_GE(read.milliseconds, 50.0) << lines[1];
}

TEST(TraceLayer, LinesOfSeveralThreadsNeverMix) {
    constexpr int kThreads = 8;
    constexpr int kExchanges = 20;
    const size_t start = TraceFileSize();
    std::vector<std::thread> threads;
    // One element per thread, made before the threads start. Each thread changes only its own
    // element and the vector never grows, so no lock is needed.
    std::vector<int> echoed(kThreads, 0);
    for (int t = 0; t < kThreads; ++t) {
        // `t` is copied, because the loop changes it while the threads run. `echoed` can be a
        // reference since the threads are joined before it goes away.
        threads.emplace_back([t, &echoed] {
            uint32_t device = 0;
            // Even threads open the first reader and odd ones the second, so four threads share
            // each. A failed open leaves the thread's tally at 0, which the check after the join
            // reports.
            if (HidUsbOpenDevice(&device, 0, kFamily, 0, static_cast<uint32_t>(t % 2)) != KORVO_HID_OK) return;
            for (int i = 0; i < kExchanges; ++i) {
                // Carries the thread and the exchange, so a reply meant for another thread or left
                // from an earlier exchange does not match.
                const uint8_t report[] = {0x02, static_cast<uint8_t>(t), static_cast<uint8_t>(i), 0x03};
                uint8_t reply[64] = {};
                int32_t count = 0;
                // A failed write skips the read, which also leaves the trace a line short of the
                // count expected below.
                if (HidUsbWrite(device, report, sizeof report, 0, nullptr, 1000) == KORVO_HID_OK &&
                    HidUsbRead(device, reply, sizeof reply, 0, &count, 1000) == KORVO_HID_OK &&
                    std::memcmp(reply, report, sizeof report) == 0) {
                    ++echoed[static_cast<size_t>(t)];
                }
            }
            HidUsbCloseDevice(device);
        });
    }
    // After this no thread is still writing lines or tallies, so both can be read.
    for (std::thread& thread : threads) thread.join();
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(echoed[static_cast<size_t>(t)], kExchanges) << "thread " << t;

    // Each thread's lines, whole and in the order of its calls.
    std::map<unsigned, std::vector<std::string>> byThread;
    const std::vector<std::string> lines = TraceLinesAfter(start);
    for (const std::string& line : lines) {
        trace_test::TracedCall call;
        // Two lines run together or cut apart would not have the trace's form, or would upset the
        // counts below.
        ASSERT_TRUE(trace_test::ParseTracedCall(line, call)) << "not one whole line: " << line;
        byThread[call.thread].push_back(call.call);
    }
    // An open, a close and 20 pairs of write and read make 42 lines per thread, 336 for all eight.
    EXPECT_EQ(lines.size(), static_cast<size_t>(kThreads * (2 + 2 * kExchanges)));
    // The main thread makes no HID call after `start`, so it adds no thread number of its own.
    ASSERT_EQ(byThread.size(), static_cast<size_t>(kThreads));
    for (const auto& [thread, calls] : byThread) {
        ASSERT_EQ(calls.size(), static_cast<size_t>(2 + 2 * kExchanges)) << "thread t" << thread;
        EXPECT_EQ(calls.front().rfind("HidUsbOpenDevice(", 0), 0u) << calls.front();
        EXPECT_EQ(calls.back().rfind("HidUsbCloseDevice(", 0), 0u) << calls.back();
        // Index 0 is the open and 41 the close. Between them the writes fall on odd indexes and
        // the reads on even ones, from 1 to 40.
        for (size_t i = 1; i + 1 < calls.size(); ++i) {
            const char* expected = i % 2 == 1 ? "HidUsbWrite(" : "HidUsbRead(";
            EXPECT_EQ(calls[i].rfind(expected, 0), 0u) << calls[i];
        }
    }
}

}  // namespace

// A HID backend for the tool's tests: the simulated readers, except that the
// operations named in KORVO_HID_FAIL fail with the statuses given there, as
// in "open=4" or "write=8,read=6". With "ok_reads=N" the first N reads of the
// process still succeed, as when a reader is unplugged in the middle of a run.
// It lets the tests reach every failure a real reader can have.
#include <atomic>
#include <cstdlib>
#include <sstream>
#include <string>

#include "hid/sim/sim_backend.h"

namespace korvo_hid {
namespace {

struct Failures {
    HidStatus open = KORVO_HID_OK;
    HidStatus write = KORVO_HID_OK;
    HidStatus read = KORVO_HID_OK;
    unsigned long okReads = 0;
};

const Failures& ScriptedFailures() {
    static const Failures failures = [] {
        Failures parsed;
        const char* script = std::getenv("KORVO_HID_FAIL");
        std::istringstream items(script != nullptr ? script : "");
        std::string item;
        while (std::getline(items, item, ',')) {
            const size_t equals = item.find('=');
            if (equals == std::string::npos) continue;
            const std::string operation = item.substr(0, equals);
            const unsigned long value = std::strtoul(item.c_str() + equals + 1, nullptr, 10);
            const auto status = static_cast<HidStatus>(value);
            if (operation == "open") parsed.open = status;
            if (operation == "write") parsed.write = status;
            if (operation == "read") parsed.read = status;
            if (operation == "ok_reads") parsed.okReads = value;
        }
        return parsed;
    }();
    return failures;
}

class FailingConnection : public Connection {
public:
    explicit FailingConnection(std::unique_ptr<Connection> loopback) : loopback_(std::move(loopback)) {}

    HidStatus Write(const uint8_t* report, uint32_t length, uint8_t reportId, uint32_t timeoutMs,
                    int32_t& sent) override {
        if (ScriptedFailures().write != KORVO_HID_OK) return ScriptedFailures().write;
        return loopback_->Write(report, length, reportId, timeoutMs, sent);
    }

    HidStatus Read(uint8_t* buffer, uint32_t length, uint32_t timeoutMs, int32_t& received) override {
        static std::atomic<unsigned long> reads{0};
        if (ScriptedFailures().read != KORVO_HID_OK && reads++ >= ScriptedFailures().okReads) {
            return ScriptedFailures().read;
        }
        return loopback_->Read(buffer, length, timeoutMs, received);
    }

    void Close() override { loopback_->Close(); }

private:
    std::unique_ptr<Connection> loopback_;
};

class FailingBackend : public Backend {
public:
    std::unique_ptr<DeviceMonitor> WatchDevices() override { return sim_.WatchDevices(); }
    std::vector<DeviceInfo> Enumerate(uint16_t vendorId) override { return sim_.Enumerate(vendorId); }

    HidStatus Open(const DeviceInfo& device, std::unique_ptr<Connection>& connection,
                   DeviceIdentity& identity) override {
        if (ScriptedFailures().open != KORVO_HID_OK) return ScriptedFailures().open;
        std::unique_ptr<Connection> loopback;
        const HidStatus opened = sim_.Open(device, loopback, identity);
        if (opened == KORVO_HID_OK) connection = std::make_unique<FailingConnection>(std::move(loopback));
        return opened;
    }

private:
    SimBackend sim_;
};

}  // namespace

Backend& TheBackend() {
    static FailingBackend backend;
    return backend;
}

}  // namespace korvo_hid

#include "gadget_backend.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <thread>

#include "sysfs_files.h"
#include "usb_gadget.h"

namespace tlx8_virtual {
namespace {

// Input reports wait for the host to poll the interrupt endpoint, which
// takes one report a poll, once a millisecond at most: a card that sends a
// frame every millisecond outruns it whenever a poll is missed, and an
// emulated machine under load misses many (the rig has seen 630 polls a
// second). Up to this many wait, as in a reader's own buffer (a megabyte,
// 16 s of such a card); beyond that the oldest are lost.
constexpr size_t kWaitingReports = 16384;
// A host that takes no report for this long has no node open (usbhid polls
// only while one is): what waits is lost, as with a real reader. Long
// enough that a stall of the whole machine (an emulated one on a busy host)
// is not taken for it.
constexpr std::chrono::milliseconds kHostGoneAfter{1000};
// The kernel makes /dev/hidgN when the function is bound: at once, but allow
// a slow machine under load.
constexpr std::chrono::milliseconds kHidgTimeLimit{2000};

std::string Joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : " ") + name;
    return text;
}

class GadgetReaderDevice : public ReaderDevice {
public:
    GadgetReaderDevice(std::unique_ptr<UsbGadget> gadget, int fd) : gadget_(std::move(gadget)), fd_(fd) {}
    ~GadgetReaderDevice() override {
        // Closed before the gadget goes, so that its function can be removed.
        ::close(fd_);
        gadget_.reset();
    }

    int fd() const override { return fd_; }
    bool WantsToWrite() const override { return !waiting_.empty(); }
    // Reports wait in the gadget until the host is there to take them.
    bool Started() const override { return true; }

    bool SendInput(const Report& report) override {
        if (waiting_.empty()) lastTaken_ = std::chrono::steady_clock::now();  // the wait starts now
        if (waiting_.size() == kWaitingReports) waiting_.pop_front();
        waiting_.push_back(report);
        Flush();
        return true;
    }

    void HandleEvents(const DeviceEvents& events) override {
        // One read is one output report, without a report-id byte.
        uint8_t output[1 + tlx8::REPORT_SIZE];
        for (;;) {
            const ssize_t got = ::read(fd_, output + 1, tlx8::REPORT_SIZE);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            output[0] = 0;
            events.output(output, 1 + static_cast<size_t>(got));
        }
        Flush();
    }

private:
    // Hands the waiting reports to the gadget, one at a time as the host takes them.
    void Flush() {
        const auto now = std::chrono::steady_clock::now();
        while (!waiting_.empty()) {
            const ssize_t written = ::write(fd_, waiting_.front().data(), waiting_.front().size());
            if (written < 0 && errno == EINTR) continue;
            if (written < 0 && errno == EAGAIN) {
                if (now - lastTaken_ > kHostGoneAfter) waiting_.clear();
                return;
            }
            // Written, or refused since the host has not configured the device
            // yet (ESHUTDOWN): no host could read it.
            waiting_.pop_front();
            lastTaken_ = now;
        }
    }

    std::unique_ptr<UsbGadget> gadget_;
    int fd_;
    std::deque<Report> waiting_;
    // When the host last took a report, or the first of those waiting came.
    std::chrono::steady_clock::time_point lastTaken_;
};

}  // namespace

GadgetBackend::GadgetBackend(std::string udc, std::string gadgets)
    : udc_(std::move(udc)), gadgets_(std::move(gadgets)) {}

bool GadgetBackend::Usable(std::string& error) const {
    if (!Exists(gadgets_)) {
        if (!Exists("/sys/kernel/config") || FolderNames("/sys/kernel/config").empty()) {
            error =
                "no configfs at /sys/kernel/config: mount it (sudo mount -t configfs none /sys/kernel/config)"
                " and load libcomposite (sudo modprobe libcomposite)";
        } else {
            error = gadgets_ + " is missing: load the kernel's libcomposite module (sudo modprobe libcomposite)";
        }
        return false;
    }
    if (::access(gadgets_.c_str(), W_OK) != 0) {
        error = "no permission to make a USB gadget in " + gadgets_ + ": run tlx8-virtual as root (sudo)";
        return false;
    }
    const std::vector<std::string> udcs = FolderNames(kUdcFolder);
    if (udcs.empty()) {
        error = "no USB device controller in " + std::string(kUdcFolder) +
                ": load dummy_hcd for a virtual one (sudo modprobe dummy_hcd), or the board's own (dwc2)";
        return false;
    }
    if (!udc_.empty() && !Exists(std::string(kUdcFolder) + "/" + udc_)) {
        error = "no USB device controller " + udc_ + " (there are: " + Joined(udcs) + ")";
        return false;
    }
    return true;
}

std::string GadgetBackend::FreeUdc(std::string& error) const {
    const std::vector<std::string> udcs = FolderNames(kUdcFolder);
    if (!udc_.empty()) return udc_;
    // A controller that some gadget names in its UDC file is taken.
    std::vector<std::string> taken;
    for (const std::string& gadget : FolderNames(gadgets_)) {
        const std::string udc = ReadAttribute(gadgets_ + "/" + gadget + "/UDC");
        if (!udc.empty()) taken.push_back(udc);
    }
    for (const std::string& udc : udcs) {
        if (std::find(taken.begin(), taken.end(), udc) == taken.end()) return udc;
    }
    error = "every USB device controller is taken (" + Joined(udcs) +
            "): one reader takes one; dummy_hcd makes more with num=N";
    return "";
}

std::unique_ptr<ReaderDevice> GadgetBackend::Plug(const ReaderDescription& description, std::string& error) {
    const std::string udc = FreeUdc(error);
    if (udc.empty()) {
        error = "reader " + description.serialNumber + ": " + error;
        return nullptr;
    }
    const std::string name = "tlx8-virtual." + std::to_string(::getpid()) + "." + std::to_string(++plugs_);
    std::unique_ptr<UsbGadget> gadget = UsbGadget::Create(gadgets_, name, udc, description, error);
    if (!gadget) return nullptr;

    const auto deadline = std::chrono::steady_clock::now() + kHidgTimeLimit;
    for (;;) {
        const std::string node = gadget->HidgNode();
        if (!node.empty()) {
            const int fd = ::open(node.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
            if (fd >= 0) return std::make_unique<GadgetReaderDevice>(std::move(gadget), fd);
            if (errno != ENOENT) {
                error = "reader " + description.serialNumber + ": cannot open " + node + ": " + std::strerror(errno);
                return nullptr;
            }
        }
        if (std::chrono::steady_clock::now() > deadline) {
            error = "reader " + description.serialNumber + ": the gadget's /dev/hidg node did not show";
            return nullptr;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

}  // namespace tlx8_virtual

/*
 * Speaks the uhid protocol, in which each read or write on the descriptor carries one uhid_event.
 * Create opens the node, checks that it really is uhid and sends the description as UHID_CREATE2.
 * Input reports and refusals then go out through Send, and ReadEvent fetches what the kernel has
 * queued. One descriptor stands for one device, which the destructor removes.
 */
#include "uhid_device.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "report_descriptor.h"

namespace tlx8_virtual {
namespace {

constexpr uint16_t kBusUsb = 0x03;

// uhid is the misc character device (major 10) with the kernel's fixed minor
// UHID_MINOR, whatever the name of the node.
constexpr unsigned kMiscMajor = 10;
constexpr unsigned kUhidMinor = 239;

bool IsUhid(int fd) {
    struct stat file {};
    return ::fstat(fd, &file) == 0 && S_ISCHR(file.st_mode) && major(file.st_rdev) == kMiscMajor &&
           minor(file.st_rdev) == kUhidMinor;
}

// Cuts the text to leave room for the terminating zero: a 64-byte field takes 63 characters.
// `capacity` must be at least 1, or the subtraction wraps around.
void CopyText(const std::string& text, __u8* dest, size_t capacity) {
    const size_t length = std::min(text.size(), capacity - 1);
    std::memcpy(dest, text.data(), length);
    dest[length] = '\0';
}

}  // namespace

int UhidDevice::Open(const std::string& uhidPath, std::string& error) {
    const int fd = ::open(uhidPath.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
    // Checked on the open descriptor and not on the path, so the file tested is the one that will
    // be used.
    if (fd >= 0 && IsUhid(fd)) return fd;
    if (fd >= 0) {
        // Any other file would take the events and make no device.
        ::close(fd);
        error = uhidPath + " is not uhid (the kernel's character device 10:239, /dev/uhid)";
        return -1;
    }
    // Copied at once, since building the messages below may change errno.
    const int cause = errno;
    switch (cause) {
        case ENOENT:
        case ENODEV:
        case ENXIO: error = uhidPath + " is missing: load the kernel's uhid module (sudo modprobe uhid)"; break;
        case EACCES:
        case EPERM:
            error = "no permission to open " + uhidPath + ": run tlx8-virtual as root (sudo) or give your user " +
                    "access to " + uhidPath;
            break;
        default: error = "cannot open " + uhidPath + ": " + std::strerror(cause);
    }
    return -1;
}

bool UhidDevice::CanOpen(const std::string& uhidPath, std::string& error) {
    const int fd = Open(uhidPath, error);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

std::unique_ptr<UhidDevice> UhidDevice::Create(const std::string& uhidPath, const ReaderDescription& description,
                                               std::string& error) {
    const int fd = Open(uhidPath, error);
    if (fd < 0) return nullptr;
    // From here the object owns the descriptor, so the failed return below closes it as well.
    std::unique_ptr<UhidDevice> device(new UhidDevice(fd));

    // Zeroed first, so the fields not set below, such as version and country, reach the kernel as
    // 0.
    uhid_event event{};
    event.type = UHID_CREATE2;
    uhid_create2_req& create = event.u.create2;
    CopyText(description.product, create.name, sizeof create.name);
    CopyText("tlx8-virtual", create.phys, sizeof create.phys);
    CopyText(description.serialNumber, create.uniq, sizeof create.uniq);
    const std::vector<uint8_t>& descriptor = ReportDescriptor();
    // The array's size is not checked: the descriptor is 27 bytes long and rd_data holds 4096. A
    // longer one must stay within that.
    std::copy(descriptor.begin(), descriptor.end(), create.rd_data);
    create.rd_size = static_cast<__u16>(descriptor.size());
    create.bus = kBusUsb;
    create.vendor = description.vendorId;
    create.product = description.productId;
    if (!device->Send(event)) {
        error = "uhid refused to create reader " + description.serialNumber + ": " + std::strerror(errno);
        return nullptr;
    }
    return device;
}

UhidDevice::~UhidDevice() {
    uhid_event event{};
    event.type = UHID_DESTROY;
    // Sent before close(), as it needs the descriptor. The result is ignored, because after a
    // refused creation there is no device to destroy.
    Send(event);
    ::close(fd_);
}

// An event counts as sent only when it was written whole. A signal that interrupts the write leads
// to another try; other failures return false, including a full queue on this non-blocking
// descriptor.
bool UhidDevice::Send(const uhid_event& event) {
    for (;;) {
        const ssize_t written = ::write(fd_, &event, sizeof event);
        if (written == static_cast<ssize_t>(sizeof event)) return true;
        if (written < 0 && errno == EINTR) continue;
        return false;
    }
}

// False covers an empty queue (EAGAIN) as well as a failed read, and ends the caller's loop in
// both cases.
bool UhidDevice::ReadEvent(uhid_event& event) {
    for (;;) {
        const ssize_t read = ::read(fd_, &event, sizeof event);
        if (read > 0) return true;
        if (read < 0 && errno == EINTR) continue;
        return false;
    }
}

// The report goes without a report-id byte, because the descriptor declares no ids. Output events
// differ: they arrive with that byte in front.
bool UhidDevice::SendInput(const Report& report) {
    uhid_event event{};
    event.type = UHID_INPUT2;
    std::copy(report.begin(), report.end(), event.u.input2.data);
    event.u.input2.size = static_cast<__u16>(report.size());
    return Send(event);
}

// Takes only the two report requests, as anything other than UHID_GET_REPORT is answered as a set
// request. The id is copied back because the kernel matches replies to requests by it.
void UhidDevice::RefuseReport(const uhid_event& request) {
    uhid_event reply{};
    if (request.type == UHID_GET_REPORT) {
        reply.type = UHID_GET_REPORT_REPLY;
        reply.u.get_report_reply.id = request.u.get_report.id;
        reply.u.get_report_reply.err = EIO;
    } else {
        reply.type = UHID_SET_REPORT_REPLY;
        reply.u.set_report_reply.id = request.u.set_report.id;
        reply.u.set_report_reply.err = EIO;
    }
    Send(reply);
}

}  // namespace tlx8_virtual

/**
 * @file tlx8.hpp
 * @brief C++17 interface to KorvoTLX8, header only, over the functions of
 * tlx8.h.
 *
 * Every operation comes in two forms: one that stores a failure in a
 * `std::error_code&` (of tlx8::result_category(), whose values are the
 * library's result codes), and one that throws tlx8::error, a
 * `std::system_error` with that code. Nothing is kept beyond what the C
 * interface keeps: a tlx8::reader holds the value tlx8Open() stored and
 * nothing else.
 *
 * @code
 * for (const tlx8::reader_info& info : tlx8::list_readers())
 *     std::cout << info.index << " " << info.serial_number << " " << info.product << "\n";
 * tlx8::reader reader = tlx8::reader::open_serial("TLX8-SIM-0001");
 * const uint8_t request[] = {0x02, 0x41, 0x03, 0x00};
 * reader.write(request, sizeof request, 1000);
 * std::vector<uint8_t> frame = reader.read(1000);
 * @endcode
 */
#ifndef TLX8_HPP
#define TLX8_HPP

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "tlx8.h"
#include "tlx8_result_text.h"

namespace tlx8 {

/** The library's result codes, as an error code enumeration. */
enum class result : int32_t {
    ok = TLX8_OK,
    failed = TLX8_ERR_FAILED,
    no_device = TLX8_ERR_NO_DEVICE,
    access_denied = TLX8_ERR_ACCESS_DENIED,
    invalid_argument = TLX8_ERR_INVALID_ARGUMENT,
    buffer_too_small = TLX8_ERR_BUFFER_TOO_SMALL,
    too_many_open = TLX8_ERR_TOO_MANY_OPEN,
    timeout = TLX8_ERR_TIMEOUT,
    write_failed = TLX8_ERR_WRITE_FAILED,
    read_failed = TLX8_ERR_READ_FAILED,
};

namespace detail {

class result_category_impl final : public std::error_category {
public:
    const char* name() const noexcept override { return "tlx8"; }
    std::string message(int value) const override { return tlx8_result_text(value); }
    std::error_condition default_error_condition(int value) const noexcept override {
        switch (value) {
            case TLX8_ERR_NO_DEVICE: return std::errc::no_such_device;
            case TLX8_ERR_ACCESS_DENIED: return std::errc::permission_denied;
            case TLX8_ERR_INVALID_ARGUMENT: return std::errc::invalid_argument;
            case TLX8_ERR_TIMEOUT: return std::errc::timed_out;
            default: return std::error_condition(value, *this);
        }
    }
};

}  // namespace detail

/** The category of the library's result codes: name "tlx8", messages those
 * of tlx8_result_text(). One object in the whole program (a static of an
 * inline function), so categories compare equal across translation units. */
inline const std::error_category& result_category() noexcept {
    static const detail::result_category_impl category;
    return category;
}

inline std::error_code make_error_code(result value) noexcept { return {static_cast<int>(value), result_category()}; }

}  // namespace tlx8

namespace std {
template <>
struct is_error_code_enum<tlx8::result> : true_type {};
}  // namespace std

namespace tlx8 {

/** Thrown by the throwing forms: the result code and the operation. */
class error : public std::system_error {
public:
    error(int32_t code, const char* operation) : std::system_error(code, result_category(), operation) {}
};

namespace detail {

// Stores a result code in `ec`; true on success.
inline bool succeeded(int32_t code, std::error_code& ec) noexcept {
    ec = code == TLX8_OK ? std::error_code() : std::error_code(code, result_category());
    return code == TLX8_OK;
}

inline void throw_if_failed(const std::error_code& ec, const char* operation) {
    if (ec) throw error(ec.value(), operation);
}

// Text arguments are handed to the library as terminated texts of at most
// TLX8_TEXT_LIMIT - 1 characters; a longer one (or one holding a zero byte)
// is refused here, as the library would refuse it.
inline bool to_text(std::string_view text, char (&out)[TLX8_TEXT_LIMIT]) noexcept {
    if (text.size() >= TLX8_TEXT_LIMIT || text.find('\0') != std::string_view::npos) return false;
    text.copy(out, text.size());
    out[text.size()] = '\0';
    return true;
}

}  // namespace detail

/** One attached reader, as tlx8GetSerialNumber() and
 * tlx8GetDescriptionByIndex() give it. */
struct reader_info {
    int32_t index = 0;          ///< its position, which tlx8Open() takes
    std::string serial_number;  ///< its USB serial number
    std::string product;        ///< its USB product text
};

/** Lists the attached readers with product id `model_id` (0: every reader),
 * by index; empty, without an error, when none is attached. */
inline std::vector<reader_info> list_readers(uint16_t model_id, std::error_code& ec) {
    std::vector<reader_info> readers;
    int32_t count = 0;
    const int32_t counted = tlx8GetDeviceCount(&count, model_id);
    if (counted == TLX8_ERR_NO_DEVICE) {
        ec.clear();
        return readers;
    }
    if (!detail::succeeded(counted, ec)) return readers;
    for (int32_t index = 0; index < count; ++index) {
        char serial[TLX8_TEXT_LIMIT] = "";
        char product[TLX8_TEXT_LIMIT] = "";
        if (!detail::succeeded(tlx8GetSerialNumber(index, model_id, serial), ec) ||
            !detail::succeeded(tlx8GetDescriptionByIndex(index, model_id, product), ec)) {
            return {};
        }
        readers.push_back({index, serial, product});
    }
    return readers;
}
inline std::vector<reader_info> list_readers(std::error_code& ec) { return list_readers(0, ec); }
inline std::vector<reader_info> list_readers(uint16_t model_id = 0) {
    std::error_code ec;
    std::vector<reader_info> readers = list_readers(model_id, ec);
    detail::throw_if_failed(ec, "tlx8GetDeviceCount");
    return readers;
}

/** The index of the reader with a serial number (tlx8GetIndex()); -1 with
 * result::no_device when no attached reader has it. */
inline int32_t find_reader(std::string_view serial_number, std::error_code& ec) noexcept {
    char serial[TLX8_TEXT_LIMIT];
    if (!detail::to_text(serial_number, serial)) {
        ec = result::invalid_argument;
        return -1;
    }
    int32_t index = 0;
    return detail::succeeded(tlx8GetIndex(serial, &index), ec) ? index : -1;
}
inline int32_t find_reader(std::string_view serial_number) {
    std::error_code ec;
    const int32_t index = find_reader(serial_number, ec);
    detail::throw_if_failed(ec, "tlx8GetIndex");
    return index;
}

/** The product text of the reader with a serial number
 * (tlx8GetDescriptionBySerialNumber()). */
inline std::string product_of(std::string_view serial_number, std::error_code& ec) {
    char serial[TLX8_TEXT_LIMIT];
    char product[TLX8_TEXT_LIMIT] = "";
    if (!detail::to_text(serial_number, serial)) {
        ec = result::invalid_argument;
        return {};
    }
    return detail::succeeded(tlx8GetDescriptionBySerialNumber(serial, product), ec) ? product : std::string();
}
inline std::string product_of(std::string_view serial_number) {
    std::error_code ec;
    std::string product = product_of(serial_number, ec);
    detail::throw_if_failed(ec, "tlx8GetDescriptionBySerialNumber");
    return product;
}

/** The library's name and file version (tlx8LibVer()). */
inline std::string library_version(std::error_code& ec) {
    char text[TLX8_TEXT_LIMIT] = "";
    return detail::succeeded(tlx8LibVer(text, sizeof text), ec) ? text : std::string();
}
inline std::string library_version() {
    std::error_code ec;
    std::string text = library_version(ec);
    detail::throw_if_failed(ec, "tlx8LibVer");
    return text;
}

/**
 * An open reader: closes itself when destroyed. Move-only; a reader moved
 * from, or closed, is empty (`!reader`) and refuses every operation with
 * result::no_device.
 */
class reader {
public:
    reader() noexcept = default;
    reader(const reader&) = delete;
    reader& operator=(const reader&) = delete;
    reader(reader&& other) noexcept
        : device_(std::exchange(other.device_, 0)), open_(std::exchange(other.open_, false)) {}
    reader& operator=(reader&& other) noexcept {
        if (this != &other) {
            close_quietly();
            device_ = std::exchange(other.device_, 0);
            open_ = std::exchange(other.open_, false);
        }
        return *this;
    }
    ~reader() { close_quietly(); }

    /** Opens the reader at an index among all readers (tlx8Open()). */
    static reader open(int32_t index, std::error_code& ec) noexcept {
        reader opened;
        uint32_t device = 0;
        if (index < 0) {
            ec = result::no_device;
        } else if (detail::succeeded(tlx8Open(&device, static_cast<uint32_t>(index)), ec)) {
            opened.device_ = device;
            opened.open_ = true;
        }
        return opened;
    }
    static reader open(int32_t index) {
        std::error_code ec;
        reader opened = open(index, ec);
        detail::throw_if_failed(ec, "tlx8Open");
        return opened;
    }

    /** Looks the reader up by serial number (tlx8GetIndex()) and opens it. */
    static reader open_serial(std::string_view serial_number, std::error_code& ec) noexcept {
        const int32_t index = find_reader(serial_number, ec);
        return ec ? reader() : open(index, ec);
    }
    static reader open_serial(std::string_view serial_number) { return open(find_reader(serial_number)); }

    explicit operator bool() const noexcept { return open_; }
    /** The value tlx8Open() stored, for the C interface. */
    uint32_t device() const noexcept { return device_; }

    /** Sends up to #TLX8_REPORT_SIZE bytes as one report (tlx8Write()),
     * waiting at most `timeout_ms`. */
    void write(const uint8_t* data, std::size_t size, uint32_t timeout_ms, std::error_code& ec) const noexcept {
        if (!open_) {
            ec = result::no_device;
        } else if (size > TLX8_REPORT_SIZE) {
            ec = result::invalid_argument;
        } else {
            detail::succeeded(tlx8Write(device_, data, static_cast<uint32_t>(size), nullptr, timeout_ms), ec);
        }
    }
    void write(const uint8_t* data, std::size_t size, uint32_t timeout_ms) const {
        std::error_code ec;
        write(data, size, timeout_ms, ec);
        detail::throw_if_failed(ec, "tlx8Write");
    }
    void write(std::basic_string_view<uint8_t> data, uint32_t timeout_ms, std::error_code& ec) const noexcept {
        write(data.data(), data.size(), timeout_ms, ec);
    }
    void write(std::basic_string_view<uint8_t> data, uint32_t timeout_ms) const {
        write(data.data(), data.size(), timeout_ms);
    }
    void write(const std::vector<uint8_t>& data, uint32_t timeout_ms, std::error_code& ec) const noexcept {
        write(data.data(), data.size(), timeout_ms, ec);
    }
    void write(const std::vector<uint8_t>& data, uint32_t timeout_ms) const {
        write(data.data(), data.size(), timeout_ms);
    }

    /** Reads one report and gives the frame it carries (tlx8Read()), waiting
     * at most `timeout_ms` for it. */
    std::vector<uint8_t> read(uint32_t timeout_ms, std::error_code& ec) const {
        if (!open_) {
            ec = result::no_device;
            return {};
        }
        uint8_t report[TLX8_REPORT_SIZE];
        int32_t received = 0;
        if (!detail::succeeded(tlx8Read(device_, report, sizeof report, &received, timeout_ms), ec)) return {};
        if (received < 0 || received > TLX8_REPORT_SIZE) received = 0;
        return std::vector<uint8_t>(report, report + received);
    }
    std::vector<uint8_t> read(uint32_t timeout_ms) const {
        std::error_code ec;
        std::vector<uint8_t> frame = read(timeout_ms, ec);
        detail::throw_if_failed(ec, "tlx8Read");
        return frame;
    }

    /** Closes the reader now (tlx8Close()); it is empty afterwards, whatever
     * the result. */
    void close(std::error_code& ec) noexcept {
        if (!open_) {
            ec = result::no_device;
            return;
        }
        open_ = false;
        detail::succeeded(tlx8Close(std::exchange(device_, 0)), ec);
    }
    void close() {
        std::error_code ec;
        close(ec);
        detail::throw_if_failed(ec, "tlx8Close");
    }

private:
    void close_quietly() noexcept {
        std::error_code ignored;
        if (open_) close(ignored);
    }

    uint32_t device_ = 0;
    bool open_ = false;
};

}  // namespace tlx8

#endif /* TLX8_HPP */

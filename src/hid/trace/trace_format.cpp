/*
 * Turns the raw values of a call into text for a trace line. Bytes in hex go through one shared
 * helper, so ids, reports and escaped characters all get two uppercase digits. The functions keep
 * no changing state, and those that read through a pointer stop at the given length or capacity.
 */
#include "trace_format.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "hid/common/backend.h"
#include "platform/local_time.h"

namespace korvo_hid_trace {
namespace {

const char kHexDigits[] = "0123456789ABCDEF";

void AppendHexByte(std::string& text, uint8_t byte) {
    text += kHexDigits[byte >> 4];
    text += kHexDigits[byte & 0x0F];
}

}  // namespace

std::string StatusName(HidStatus status) {
    // Indexed by the status's numeric value, so the order must match the header's values; a value
    // past the end is shown as a number.
    static const char* const kNames[] = {
        "KORVO_HID_OK",          "KORVO_HID_FAILED",           "KORVO_HID_NO_DEVICE",
        "KORVO_HID_NOT_OPEN",    "KORVO_HID_ACCESS_DENIED",    "KORVO_HID_DEVICE_GONE",
        "KORVO_HID_TIMEOUT",     "KORVO_HID_INVALID_ARGUMENT", "KORVO_HID_WRITE_FAILED",
        "KORVO_HID_READ_FAILED", "KORVO_HID_BUFFER_TOO_SMALL", "KORVO_HID_TOO_MANY_OPEN",
    };
    if (status < sizeof kNames / sizeof kNames[0]) return kNames[status];
    return "status " + std::to_string(status);
}

std::string Hex16(uint16_t value) {
    std::string text = "0x";
    AppendHexByte(text, static_cast<uint8_t>(value >> 8));
    AppendHexByte(text, static_cast<uint8_t>(value & 0xFF));
    return text;
}

std::string HexBytes(const uint8_t* bytes, uint32_t length) {
    // A length of 100 shows 64 bytes and then " ... (100 bytes)".
    const uint32_t shown = length < tlx8::REPORT_SIZE ? length : tlx8::REPORT_SIZE;
    std::string text;
    for (uint32_t i = 0; i < shown; ++i) {
        if (i > 0) text += ' ';
        AppendHexByte(text, bytes[i]);
    }
    if (shown < length) text += " ... (" + std::to_string(length) + " bytes)";
    return text;
}

std::string QuotedText(const char* text, uint32_t capacity) {
    const void* end = std::memchr(text, '\0', capacity);
    const size_t length = end != nullptr ? static_cast<size_t>(static_cast<const char*>(end) - text) : capacity;
    std::string quoted = "\"";
    for (size_t i = 0; i < length; ++i) {
        // Unsigned, because a plain char may be negative for bytes above 0x7F, which would upset
        // the hex table's index.
        const auto byte = static_cast<uint8_t>(text[i]);
        if (byte == '"' || byte == '\\') {
            quoted += '\\';
            quoted += static_cast<char>(byte);
        } else if (byte >= 0x20 && byte <= 0x7E) {
            quoted += static_cast<char>(byte);
        } else {
            // A line feed becomes \x0A here, so a text cannot split its trace line.
            quoted += "\\x";
            AppendHexByte(quoted, byte);
        }
    }
    quoted += '"';
    if (end == nullptr) quoted += " (no terminator within the capacity)";
    return quoted;
}

std::string TimeOfDay(std::chrono::system_clock::time_point time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    // to_time_t may round; the fraction is taken from the whole seconds it gave.
    long long micros =
        std::chrono::duration_cast<std::chrono::microseconds>(time - std::chrono::system_clock::from_time_t(seconds))
            .count();
    // If to_time_t rounded up, the difference is negative; zero keeps the fraction at six digits.
    if (micros < 0 || micros > 999999) micros = 0;
    std::tm fields{};
    if (!korvo_platform::ToLocalTime(seconds, fields)) return "??:??:??.??????";
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%06lld", fields.tm_hour, fields.tm_min, fields.tm_sec, micros);
    return text;
}

std::string Milliseconds(std::chrono::steady_clock::duration duration) {
    const long long micros = std::chrono::duration_cast<std::chrono::microseconds>(duration).count();
    char text[32];
    // 12345 microseconds split into 12 and 345, shown as "12.345 ms"; the zero padding makes 41
    // "0.041 ms".
    std::snprintf(text, sizeof text, "%lld.%03lld ms", micros / 1000, micros % 1000);
    return text;
}

}  // namespace korvo_hid_trace

#include "report_input.h"

#include <cstring>

#include "result_code.h"
#include "tlx8.h"

namespace tlx8 {
namespace {

// The report is scanned eight bytes at a time, in plain integer arithmetic:
// a scan byte by byte cost about a quarter of a write and read round trip on
// the simulated readers. A word holds bytes i to i + 7 with byte i lowest, whatever the
// machine's byte order.
constexpr uint32_t kWordBytes = 8;
constexpr uint32_t kWords = REPORT_SIZE / kWordBytes;
static_assert(REPORT_SIZE % kWordBytes == 0, "the report is a whole number of words");

constexpr uint64_t kEveryByte = 0x0101010101010101u;
constexpr uint64_t kLowSevenBits = 0x7F7F7F7F7F7F7F7Fu;
constexpr uint64_t kEndOfFrameBytes = kEveryByte * END_OF_FRAME;
// The flag of the top byte of a word: byte 0 of a reversed word.
constexpr uint64_t kLastByteFlag = uint64_t{0x80} << 56;

uint64_t WordAt(const uint8_t* bytes) {
    // Compilers make one load of this.
    return uint64_t{bytes[0]} | uint64_t{bytes[1]} << 8 | uint64_t{bytes[2]} << 16 | uint64_t{bytes[3]} << 24 |
           uint64_t{bytes[4]} << 32 | uint64_t{bytes[5]} << 40 | uint64_t{bytes[6]} << 48 |
           uint64_t{bytes[7]} << 56;
}

// The same bytes the other way round, byte i + 7 lowest, so that the last
// of them is the lowest, the one that LowestFlagged finds. One load and a
// byte swap.
uint64_t ReversedWordAt(const uint8_t* bytes) {
    return uint64_t{bytes[7]} | uint64_t{bytes[6]} << 8 | uint64_t{bytes[5]} << 16 | uint64_t{bytes[4]} << 24 |
           uint64_t{bytes[3]} << 32 | uint64_t{bytes[2]} << 40 | uint64_t{bytes[1]} << 48 |
           uint64_t{bytes[0]} << 56;
}

// The top bit of each byte of `word` that is zero, and no other bit. Exact,
// unlike the shorter (word - 0x01..01) & ~word & 0x80..80, which also flags
// a 0x01 byte above a zero byte: no carry crosses from one byte to the next.
uint64_t ZeroByteFlags(uint64_t word) { return ~(((word & kLowSevenBits) + kLowSevenBits) | word | kLowSevenBits); }

// The position, 0 to 7, of the lowest flagged byte of nonzero `flags` (top
// bits of bytes only), without a loop or a builtin.
uint32_t LowestFlagged(uint64_t flags) {
    // The lowest flag alone, moved to bit 0 of byte k, times the bytes
    // 07 06 05 04 03 02 01 00 (from byte 0 up) puts k in the top byte.
    const uint64_t lowest = (flags & (~flags + 1)) >> 7;
    return static_cast<uint32_t>((lowest * 0x0001020304050607u) >> 56);
}

}  // namespace

bool ExtractFrame(const uint8_t (&report)[REPORT_SIZE], uint32_t& frameLength) {
    // The last 0x03 among positions 1 to 63: the first word with one, from the end.
    for (uint32_t word = kWords; word-- > 0;) {
        const uint64_t bytes = ReversedWordAt(report + word * kWordBytes);
        // The zeros after a frame, which fill most of a report, hold no 0x03.
        if (bytes == 0) continue;
        uint64_t ends = ZeroByteFlags(bytes ^ kEndOfFrameBytes);
        if (word == 0) ends &= ~kLastByteFlag;  // position 0 is never an end-of-frame byte
        if (ends == 0) continue;
        const uint32_t length = word * kWordBytes + (kWordBytes - 1 - LowestFlagged(ends)) + 2;
        if (length > REPORT_SIZE) return false;
        frameLength = length;
        return true;
    }
    // None: the text up to the first zero byte.
    for (uint32_t word = 0; word < kWords; ++word) {
        const uint64_t zeros = ZeroByteFlags(WordAt(report + word * kWordBytes));
        if (zeros == 0) continue;
        frameLength = word * kWordBytes + LowestFlagged(zeros);
        return true;
    }
    return false;
}

}  // namespace tlx8

extern "C" {

int32_t TLX8_CALL tlx8Read(uint32_t device, uint8_t* data, uint32_t length, int32_t* received,
                           uint32_t ioLast) {
    if (length > tlx8::REPORT_SIZE) return TLX8_ERR_INVALID_ARGUMENT;
    if (data == nullptr && length > 0) return TLX8_ERR_INVALID_ARGUMENT;

    uint8_t report[tlx8::REPORT_SIZE] = {};
    const HidStatus status = HidUsbRead(device, report, length, 0, received, ioLast);
    if (status != KORVO_HID_OK) return tlx8::TranslateHidStatus(status);

    uint32_t frameLength = 0;
    if (!tlx8::ExtractFrame(report, frameLength)) return TLX8_ERR_FAILED;

    // A frame can run one byte past what was read (the byte after a final 0x03);
    // the caller's buffer holds only `length` bytes, so the frame is cut there.
    const uint32_t copied = frameLength < length ? frameLength : length;
    if (copied > 0) std::memcpy(data, report, copied);
    if (received != nullptr) *received = static_cast<int32_t>(copied);
    return TLX8_OK;
}

}  // extern "C"

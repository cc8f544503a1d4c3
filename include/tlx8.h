/**
 * @file tlx8.h
 * @brief KorvoTLX8: device-access library for the Korvo TLX-8 MIFARE
 * proximity card reader, which attaches over USB as a HID device.
 *
 * Every function but tlx8LibVer() returns a result code: #TLX8_OK on
 * success, one of the `TLX8_ERR_` values below otherwise; tlx8LibVer()
 * returns 0 or 1. Nothing is logged and there is no error state to query
 * afterwards. The library keeps no state between calls and may be called
 * from any thread.
 *
 * Sizes the caller must provide:
 *   - text buffers (serial number, product text): at least #TLX8_TEXT_LIMIT
 *     bytes, and they must already hold a terminated text (an empty one will
 *     do) within their first #TLX8_TEXT_LIMIT bytes, or the call refuses them;
 *   - port text: at least #TLX8_PORT_TEXT_SIZE bytes;
 *   - report data: `length` bytes, at most #TLX8_REPORT_SIZE.
 *
 * An argument that the library refuses itself (#TLX8_ERR_INVALID_ARGUMENT
 * before any reader is asked) leaves every output untouched, unless a
 * function says otherwise. Readers are numbered from 0 in a fixed order;
 * `modelId` 0 selects every reader, another value the readers of that USB
 * product id, and the lookups by serial number always search every reader.
 */
#ifndef TLX8_H
#define TLX8_H

#include <stdint.h>

/** The calling convention of the functions: `__stdcall` in the 32-bit
 * Windows DLL, the platform's own elsewhere. */
#if defined(_WIN32) && !defined(_WIN64)
#define TLX8_CALL __stdcall
#else
#define TLX8_CALL
#endif

/** Bytes in one report, in both directions. */
#define TLX8_REPORT_SIZE 64
/** Serial numbers and texts passed in hold at most TLX8_TEXT_LIMIT - 1
 * characters; text buffers passed out must be at least this large. */
#define TLX8_TEXT_LIMIT 127
/** Bytes the port text may take, terminator included. */
#define TLX8_PORT_TEXT_SIZE 10
/** tlx8GetDeviceType()'s answer for a reader that was found. */
#define TLX8_DEVICE_TYPE_USB_HID 3

/* Result codes. Codes 3, 6 and 9 are never returned. */
/** Success. */
#define TLX8_OK 0
/** A failure not otherwise classified; also a read whose frame cannot be cut,
 * and every failure of tlx8LibVer(). */
#define TLX8_ERR_FAILED 1
/** No reader: none attached (tlx8GetDeviceCount()), no reader at that index
 * or with that serial number, the device value names no open reader, or the
 * reader was unplugged. */
#define TLX8_ERR_NO_DEVICE 2
/** The system denied access to the reader (on Linux: its hidraw node; the
 * udev rule 70-korvo-tlx8.rules grants it). */
#define TLX8_ERR_ACCESS_DENIED 4
/** An argument was refused: a null location, a text that is not terminated
 * within #TLX8_TEXT_LIMIT bytes, a report length above #TLX8_REPORT_SIZE, or
 * an argument that the HID layer refused. */
#define TLX8_ERR_INVALID_ARGUMENT 5
/** The HID layer's text did not fit the space it was given; the buffer holds
 * its beginning. */
#define TLX8_ERR_BUFFER_TOO_SMALL 7
/** The HID layer has no room to open another reader. */
#define TLX8_ERR_TOO_MANY_OPEN 8
/** The reader did not answer in time. */
#define TLX8_ERR_TIMEOUT 10
/** The report could not be written to the reader. */
#define TLX8_ERR_WRITE_FAILED 11
/** The report could not be read from the reader. */
#define TLX8_ERR_READ_FAILED 12

#ifdef __cplusplus
extern "C" {
#endif

/**
 * @brief Writes the library's name and file version as one line of text.
 *
 * The text is "Korvo TLX-8 Lib ver - " and the version of the library's own
 * file: "Korvo TLX-8 Lib ver - 1.1.0.2", 29 characters. No reader is needed.
 *
 * @param[out] text Receives the text, terminated.
 * @param[in] capacity Bytes of `text`, terminator included; 30 or more holds
 *            the whole text.
 * @return 0 when the whole text was written. 1 otherwise: a text that does
 *         not fit is cut to `capacity` - 1 characters and terminated; a null
 *         `text`, a `capacity` of 0 or above 2147483647, and a version that
 *         cannot be read leave `text` untouched.
 */
int32_t TLX8_CALL tlx8LibVer(char* text, uint32_t capacity);

/**
 * @brief Counts the attached readers.
 *
 * @param[out] count Receives the number of attached readers with product id
 *             `modelId`, 0 when there are none.
 * @param[in] modelId USB product id of the readers to count; 0 for any.
 * @retval TLX8_OK At least one reader is attached.
 * @retval TLX8_ERR_NO_DEVICE None is: `count` is 0.
 * @retval TLX8_ERR_INVALID_ARGUMENT `count` is null.
 */
int32_t TLX8_CALL tlx8GetDeviceCount(int32_t* count, uint16_t modelId);

/**
 * @brief Reads the serial number of the reader at an index.
 *
 * @param[in] deviceIndex The reader's position among the readers with product
 *            id `modelId`, from 0 to the count of tlx8GetDeviceCount() - 1.
 * @param[in] modelId USB product id of the readers counted; 0 for any.
 * @param[in,out] text At least #TLX8_TEXT_LIMIT bytes, holding a terminated
 *                text (an empty one will do) when called. Receives the
 *                serial number, terminated; after a failure of the HID layer
 *                it holds what that left there.
 * @retval TLX8_OK `text` holds the serial number.
 * @retval TLX8_ERR_INVALID_ARGUMENT `text` is null, or holds no zero byte in
 *         its first #TLX8_TEXT_LIMIT bytes; no reader was asked.
 * @retval TLX8_ERR_NO_DEVICE No reader at that index.
 * @retval TLX8_ERR_BUFFER_TOO_SMALL The serial number is longer than
 *         #TLX8_TEXT_LIMIT - 2 characters; `text` holds its beginning.
 * @return Or another result code from the HID layer.
 */
int32_t TLX8_CALL tlx8GetSerialNumber(int32_t deviceIndex, uint16_t modelId, char* text);

/**
 * @brief Reads the product text of the reader at an index.
 *
 * The same call as tlx8GetSerialNumber(), for the reader's USB product text.
 *
 * @param[in] deviceIndex The reader's position among the readers with product
 *            id `modelId`, from 0.
 * @param[in] modelId USB product id of the readers counted; 0 for any.
 * @param[in,out] text At least #TLX8_TEXT_LIMIT bytes, holding a terminated
 *                text when called; receives the product text, terminated.
 * @retval TLX8_OK `text` holds the product text.
 * @retval TLX8_ERR_INVALID_ARGUMENT `text` is null, or holds no zero byte in
 *         its first #TLX8_TEXT_LIMIT bytes; no reader was asked.
 * @retval TLX8_ERR_NO_DEVICE No reader at that index.
 * @retval TLX8_ERR_BUFFER_TOO_SMALL The product text did not fit; `text`
 *         holds its beginning.
 * @return Or another result code from the HID layer.
 */
int32_t TLX8_CALL tlx8GetDescriptionByIndex(int32_t deviceIndex, uint16_t modelId, char* text);

/**
 * @brief Finds the index of the reader with a serial number.
 *
 * Asks the readers of every product for their serial numbers, in index
 * order; the first whose serial number equals `serialNumber` (case-sensitive)
 * is the one found.
 *
 * @param[in] serialNumber Terminated text of at most #TLX8_TEXT_LIMIT - 1
 *            characters.
 * @param[out] deviceIndex Receives the reader's index among all readers, the
 *             one tlx8Open() takes; 0 when no reader has that serial number.
 * @retval TLX8_OK Found.
 * @retval TLX8_ERR_NO_DEVICE No attached reader has that serial number (the
 *         HID layer's refusal of the index past the last reader).
 * @retval TLX8_ERR_INVALID_ARGUMENT `deviceIndex` is null, or `serialNumber`
 *         is null or too long; `deviceIndex` is untouched.
 * @return Or the result code of a HID failure that ended the search, with
 *         `deviceIndex` 0.
 */
int32_t TLX8_CALL tlx8GetIndex(const char* serialNumber, int32_t* deviceIndex);

/**
 * @brief Reads the product text of the reader with a serial number.
 *
 * Searches as tlx8GetIndex() does, then reads as tlx8GetDescriptionByIndex().
 *
 * @param[in] serialNumber Terminated text of at most #TLX8_TEXT_LIMIT - 1
 *            characters.
 * @param[in,out] text At least #TLX8_TEXT_LIMIT bytes, holding a terminated
 *                text when called; receives the product text. It is checked
 *                only once the reader was found.
 * @retval TLX8_OK `text` holds the product text.
 * @retval TLX8_ERR_NO_DEVICE No attached reader has that serial number;
 *         `text` is untouched.
 * @retval TLX8_ERR_INVALID_ARGUMENT `serialNumber` is null or too long, or
 *         `text` is null or not terminated within #TLX8_TEXT_LIMIT bytes.
 * @return Or another result code from the HID layer.
 */
int32_t TLX8_CALL tlx8GetDescriptionBySerialNumber(const char* serialNumber, char* text);

/**
 * @brief Writes the port text of the reader with a serial number.
 *
 * @param[in] serialNumber Terminated text of at most #TLX8_TEXT_LIMIT - 1
 *            characters.
 * @param[out] portText At least #TLX8_PORT_TEXT_SIZE bytes. Receives
 *             "USB-HID" when a reader has that serial number, "?" otherwise,
 *             also when `serialNumber` is refused; the bytes after the
 *             terminator are untouched.
 * @return What tlx8GetIndex() returns for `serialNumber`, or
 *         #TLX8_ERR_INVALID_ARGUMENT for a null `portText`.
 */
int32_t TLX8_CALL tlx8GetPort(const char* serialNumber, char* portText);

/**
 * @brief Stores the device type of the reader with a serial number.
 *
 * @param[in] serialNumber Terminated text of at most #TLX8_TEXT_LIMIT - 1
 *            characters.
 * @param[out] deviceType Receives #TLX8_DEVICE_TYPE_USB_HID when a reader has
 *             that serial number, 0 otherwise, also when `serialNumber` is
 *             refused.
 * @return What tlx8GetIndex() returns for `serialNumber`, or
 *         #TLX8_ERR_INVALID_ARGUMENT for a null `deviceType`.
 */
int32_t TLX8_CALL tlx8GetDeviceType(const char* serialNumber, int32_t* deviceType);

/**
 * @brief Opens a reader.
 *
 * The value stored names the reader for tlx8Write(), tlx8Read() and
 * tlx8Close() until it is closed.
 *
 * @param[out] device Receives the value that names the open reader.
 * @param[in] deviceIndex The reader's index among all attached readers, as
 *            tlx8GetIndex() gives it.
 * @retval TLX8_OK The reader is open.
 * @retval TLX8_ERR_NO_DEVICE No reader at that index, or it was unplugged
 *         since it was listed.
 * @retval TLX8_ERR_ACCESS_DENIED The system denied access to the reader.
 * @retval TLX8_ERR_TOO_MANY_OPEN No room to open another reader.
 * @retval TLX8_ERR_INVALID_ARGUMENT `device` is null.
 * @return Or #TLX8_ERR_FAILED when the reader refused to open otherwise.
 */
int32_t TLX8_CALL tlx8Open(uint32_t* device, uint32_t deviceIndex);

/**
 * @brief Closes a reader opened with tlx8Open().
 *
 * A read waiting on the reader in another thread ends.
 *
 * @param[in] device The value tlx8Open() stored.
 * @retval TLX8_OK Closed; `device` names nothing any more.
 * @retval TLX8_ERR_NO_DEVICE `device` names no open reader.
 */
int32_t TLX8_CALL tlx8Close(uint32_t device);

/**
 * @brief Sends bytes to a reader as one output report.
 *
 * The report is #TLX8_REPORT_SIZE bytes: `data`, then zeros. One call sends
 * one report; nothing is retried.
 *
 * @param[in] device The value tlx8Open() stored.
 * @param[in] data The bytes to send; may be null when `length` is 0.
 * @param[in] length Bytes of `data`, 0 to #TLX8_REPORT_SIZE.
 * @param[out] written May be null. Receives `length` when the whole report
 *             went out, otherwise the HID layer's own count (0 when nothing
 *             went out), after a failure too.
 * @param[in] timeoutMs Timeout in milliseconds.
 * @retval TLX8_OK The report went out.
 * @retval TLX8_ERR_INVALID_ARGUMENT `length` is above #TLX8_REPORT_SIZE, or
 *         `data` is null with a `length`; nothing was sent and `written` is
 *         untouched.
 * @retval TLX8_ERR_NO_DEVICE `device` names no open reader, or the reader was
 *         unplugged.
 * @retval TLX8_ERR_TIMEOUT The report did not go out in time.
 * @retval TLX8_ERR_WRITE_FAILED The report could not be written, or only
 *         part of it.
 */
int32_t TLX8_CALL tlx8Write(uint32_t device, const uint8_t* data, uint32_t length, int32_t* written,
                            uint32_t timeoutMs);

/**
 * @brief Reads one input report and copies the frame it carries.
 *
 * The frame is the report up to and including the byte after its last 0x03
 * (among bytes 1 to 63), or, when it holds no 0x03, the text it starts with,
 * up to its first zero byte. Each call reads one report; a frame spread over
 * two reports is not joined.
 *
 * @param[in] device The value tlx8Open() stored.
 * @param[out] data Receives the frame, cut to `length` bytes; may be null
 *             when `length` is 0. Untouched on a failure.
 * @param[in] length Bytes of the report to read and room in `data`, 0 to
 *            #TLX8_REPORT_SIZE; pass #TLX8_REPORT_SIZE to see whole reports.
 * @param[out] received May be null. Receives the number of bytes copied to
 *             `data` (0 for a report of zeros); after a failure, what the
 *             HID layer stored there, if anything.
 * @param[in] timeoutMs Timeout in milliseconds to wait for a report.
 * @retval TLX8_OK The frame is in `data`.
 * @retval TLX8_ERR_FAILED No frame can be cut: the last 0x03 is byte 63, or
 *         the report holds neither 0x03 nor a zero byte.
 * @retval TLX8_ERR_INVALID_ARGUMENT `length` is above #TLX8_REPORT_SIZE, or
 *         `data` is null with a `length`; nothing was read.
 * @retval TLX8_ERR_NO_DEVICE `device` names no open reader, or the reader was
 *         unplugged.
 * @retval TLX8_ERR_TIMEOUT No report arrived within `timeoutMs` milliseconds.
 * @retval TLX8_ERR_READ_FAILED The report could not be read.
 */
int32_t TLX8_CALL tlx8Read(uint32_t device, uint8_t* data, uint32_t length, int32_t* received, uint32_t timeoutMs);

#ifdef __cplusplus
}
#endif

#endif /* TLX8_H */

/*
 * KorvoTLX8: device-access library for the Korvo TLX-8 MIFARE proximity card
 * reader, which attaches over USB as a HID device.
 *
 * Every function returns a result code (TLX8_OK on success, one of the
 * TLX8_ERR_ values below otherwise); tlx8LibVer returns 0 or 1. Nothing is
 * logged and there is no error state to query afterwards. The library keeps
 * no state between calls and may be called from any thread.
 *
 * Sizes the caller must provide:
 *   - text buffers (serial number, product text): at least TLX8_TEXT_LIMIT
 *     bytes, and they must already hold a terminated text (an empty one will
 *     do) within their first TLX8_TEXT_LIMIT bytes, or the call refuses them;
 *   - port text: at least TLX8_PORT_TEXT_SIZE bytes;
 *   - report data: `length` bytes, at most TLX8_REPORT_SIZE.
 */
#ifndef TLX8_H
#define TLX8_H

#include <stdint.h>

#if defined(_WIN32) && !defined(_WIN64)
#define TLX8_CALL __stdcall
#else
#define TLX8_CALL
#endif

/* Bytes in one report, in both directions. */
#define TLX8_REPORT_SIZE 64
/* Serial numbers and texts passed in hold at most TLX8_TEXT_LIMIT - 1
 * characters; text buffers passed out must be at least this large. */
#define TLX8_TEXT_LIMIT 127
/* Bytes the port text may take, terminator included. */
#define TLX8_PORT_TEXT_SIZE 10
/* tlx8GetDeviceType's answer for a reader that was found. */
#define TLX8_DEVICE_TYPE_USB_HID 3

/* Result codes. Codes 3, 6 and 9 are never returned. */
#define TLX8_OK 0
/* A failure not otherwise classified; also a read whose frame cannot be cut,
 * and every failure of tlx8LibVer. */
#define TLX8_ERR_FAILED 1
/* No reader: none attached (tlx8GetDeviceCount), no reader at that index,
 * the device value names no open reader, or the reader was unplugged. */
#define TLX8_ERR_NO_DEVICE 2
/* The system denied access to the reader. */
#define TLX8_ERR_ACCESS_DENIED 4
/* An argument was refused: a null location, a text that is not terminated
 * within TLX8_TEXT_LIMIT bytes, a report length above TLX8_REPORT_SIZE, or
 * an argument that the HID layer refused. */
#define TLX8_ERR_INVALID_ARGUMENT 5
/* The HID layer's text did not fit the space it was given. */
#define TLX8_ERR_BUFFER_TOO_SMALL 7
/* The HID layer has no room to open another reader. */
#define TLX8_ERR_TOO_MANY_OPEN 8
/* The reader did not answer in time. */
#define TLX8_ERR_TIMEOUT 10
/* The report could not be written to the reader. */
#define TLX8_ERR_WRITE_FAILED 11
/* The report could not be read from the reader. */
#define TLX8_ERR_READ_FAILED 12

#ifdef __cplusplus
extern "C" {
#endif

/* Writes "Korvo TLX-8 Lib ver - " and the library file's version, as in
 * "Korvo TLX-8 Lib ver - 1.1.0.2", into `text` of `capacity` characters
 * (terminator included). Returns 0 when the whole text fitted, 1 otherwise:
 * a text that does not fit is cut and terminated; a capacity of 0 or above
 * 2147483647 and a null `text` leave `text` untouched. */
int32_t TLX8_CALL tlx8LibVer(char* text, uint32_t capacity);

/* Stores the number of attached readers with product id `modelId` (0: any
 * product) in `count`. Returns TLX8_ERR_NO_DEVICE when that number is 0. */
int32_t TLX8_CALL tlx8GetDeviceCount(int32_t* count, uint16_t modelId);

/* Write the serial number or the product text of the reader at
 * `deviceIndex` among those with product id `modelId` (0: any) into `text`
 * (at least TLX8_TEXT_LIMIT bytes, already holding a terminated text). */
int32_t TLX8_CALL tlx8GetSerialNumber(int32_t deviceIndex, uint16_t modelId, char* text);
int32_t TLX8_CALL tlx8GetDescriptionByIndex(int32_t deviceIndex, uint16_t modelId, char* text);

/* Finds the first reader, in index order among all products, whose serial
 * number equals `serialNumber` (case-sensitive) and stores its index in
 * `deviceIndex`; stores 0 when none has it. A serial number that is not
 * found is reported with the code of the HID layer's refusal of the index
 * past the last reader, usually TLX8_ERR_NO_DEVICE. */
int32_t TLX8_CALL tlx8GetIndex(const char* serialNumber, int32_t* deviceIndex);

/* The product text of the reader with that serial number, into `text` (as
 * for tlx8GetDescriptionByIndex). `text` is checked after the search. */
int32_t TLX8_CALL tlx8GetDescriptionBySerialNumber(const char* serialNumber, char* text);

/* Writes "USB-HID" into `portText` when a reader has that serial number,
 * "?" otherwise (also when the serial number is refused). */
int32_t TLX8_CALL tlx8GetPort(const char* serialNumber, char* portText);

/* Stores TLX8_DEVICE_TYPE_USB_HID in `deviceType` when a reader has that
 * serial number, 0 otherwise (also when the serial number is refused). */
int32_t TLX8_CALL tlx8GetDeviceType(const char* serialNumber, int32_t* deviceType);

/* Opens the reader at index `openLast` among all attached readers and
 * stores the value that names it in `*openFirst`. */
int32_t TLX8_CALL tlx8Open(uint32_t* openFirst, uint32_t openLast);

/* Closes a reader opened with tlx8Open. */
int32_t TLX8_CALL tlx8Close(uint32_t device);

/* Sends `length` bytes (at most TLX8_REPORT_SIZE) as one 64-byte output
 * report, padded with zeros. `written` (may be null) receives `length` when
 * the whole report went out, otherwise the HID layer's own count. `ioLast`
 * is the timeout in milliseconds. */
int32_t TLX8_CALL tlx8Write(uint32_t device, const uint8_t* data, uint32_t length, int32_t* written,
                            uint32_t ioLast);

/* Reads one input report and copies the frame it carries into `data`: the
 * report up to and including the byte after its last 0x03 (bytes 1 to 63),
 * or, when it holds no 0x03, the text it starts with up to its first zero.
 * A frame longer than `length` is cut to `length` bytes. `received` (may be
 * null) receives the number of bytes copied. `ioLast` is the timeout in
 * milliseconds. Returns TLX8_ERR_FAILED when no frame can be cut. */
int32_t TLX8_CALL tlx8Read(uint32_t device, uint8_t* data, uint32_t length, int32_t* received,
                           uint32_t ioLast);

#ifdef __cplusplus
}
#endif

#endif /* TLX8_H */

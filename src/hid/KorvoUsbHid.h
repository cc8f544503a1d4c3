/*
 * KorvoUsbHid: the USB HID access layer behind KorvoTLX8.
 *
 * Seven plain C operations. Every one of them checks its arguments and
 * never writes outside the locations and capacities it is given.
 *
 * Device selection: `familyId` is the USB vendor id, `modelId` the product
 * id; a `modelId` of 0 selects every product of that vendor. A device's
 * index is its position within that selection, counted from 0, in the
 * order of the devices' paths; the same selection and index name the same
 * device in count, texts and open.
 *
 * The device list: the layer keeps the devices it found on its last walk of
 * the bus and walks again only when devices may have been plugged in or
 * out since (on Linux it hears of that from the kernel, through libudev;
 * on Windows it sees it in SetupAPI's list of present interfaces).
 * A device plugged in or out is seen by the very next query; a query
 * served from the list copies and allocates nothing. An index names the
 * device at that position when it is asked: once a device before it is
 * unplugged, the same index names the next one. Several threads may query
 * and open at once.
 *
 * Texts (serial number, product text) are single-byte, always terminated,
 * and take at most `capacity` bytes with the terminator.
 *
 * HidUsbOpenDevice stores a nonzero value naming the open device through
 * `device`; `flags` must be 0. Open checks that the device it reached is
 * the one its list holds at that index (vendor, product id and serial
 * number): when another device has taken its path since, it closes it
 * again and answers KORVO_HID_NO_DEVICE. Once closed, a value names no
 * device (KORVO_HID_NOT_OPEN) until its slot among the 32 open devices has
 * been reused some 134 million times: a write on it does not reach a
 * device opened after it.
 *
 * Write and read take the open value, a `reportId` (0: the reader's
 * unnumbered reports) and a timeout in milliseconds. A write sends
 * `length` bytes, 1 to 64, as one output report (a `length` of 0 is
 * KORVO_HID_INVALID_ARGUMENT) and stores, when `count` is given,
 * the bytes that went out counted as the platform's HID driver counts
 * them: the report plus its report-id byte (65 for a 64-byte report), or
 * 0 when nothing went out. A read waits for one input report, places at
 * most `length` of its bytes at the buffer's start and stores their
 * number through `count` when given; a `length` of 0 takes a report and
 * places none of it, and needs no buffer. A read waiting on one thread holds
 * up neither a write nor a close on another: a host may wait for input on
 * one thread and send commands on another through the same value. A close
 * returns at once and ends a read under way promptly, with
 * KORVO_HID_NOT_OPEN.
 *
 * Statuses, with the result code that KorvoTLX8 makes of each:
 *
 *   status                        meaning                                tlx8
 *    0 KORVO_HID_OK                 success                                0
 *    1 KORVO_HID_FAILED             failure not otherwise classified       1
 *    2 KORVO_HID_NO_DEVICE          no device at that index                2
 *    3 KORVO_HID_NOT_OPEN           the value names no open device         2
 *    4 KORVO_HID_ACCESS_DENIED      the system denied access               4
 *    5 KORVO_HID_DEVICE_GONE        the device was unplugged               2
 *    6 KORVO_HID_TIMEOUT            nothing arrived or went out in time   10
 *    7 KORVO_HID_INVALID_ARGUMENT   a null location, bad length or flags   5
 *    8 KORVO_HID_WRITE_FAILED       the report could not be written       11
 *    9 KORVO_HID_READ_FAILED        the report could not be read          12
 *   10 KORVO_HID_BUFFER_TOO_SMALL   a text did not fit (it is cut)         7
 *   11 KORVO_HID_TOO_MANY_OPEN      no room to open another device         8
 *
 * Three builds of this layer have the same soname (on Windows, the same
 * DLL name): the default one, beside libKorvoTLX8, for real readers; one
 * for simulated readers in a folder below it (korvotlx8/sim/ on Linux,
 * sim/ on Windows); and one in korvotlx8/trace/ (trace/ on Windows) that
 * forwards every call unchanged to another HID layer and writes one line
 * about it (docs/tracing.md).
 *
 * What each backend does besides, and how it knows a reader, is told
 * beside it: src/hid/hidapi/hidapi_backend.h, src/hid/windows/windows_backend.h,
 * src/hid/sim/sim_backend.h, src/hid/trace/traced_operations.cpp.
 */
#ifndef KORVO_USB_HID_H
#define KORVO_USB_HID_H

#include <stdint.h>

#if defined(_WIN32) && !defined(_WIN64)
#define KORVO_HID_CALL __stdcall
#else
#define KORVO_HID_CALL
#endif

#define KORVO_HID_OK 0u
#define KORVO_HID_FAILED 1u
#define KORVO_HID_NO_DEVICE 2u
#define KORVO_HID_NOT_OPEN 3u
#define KORVO_HID_ACCESS_DENIED 4u
#define KORVO_HID_DEVICE_GONE 5u
#define KORVO_HID_TIMEOUT 6u
#define KORVO_HID_INVALID_ARGUMENT 7u
#define KORVO_HID_WRITE_FAILED 8u
#define KORVO_HID_READ_FAILED 9u
#define KORVO_HID_BUFFER_TOO_SMALL 10u
#define KORVO_HID_TOO_MANY_OPEN 11u

#ifdef __cplusplus
extern "C" {
#endif

typedef uint32_t HidStatus;

/* Number of attached devices in the selection; 0 when none. */
int32_t KORVO_HID_CALL GetHidUsbDeviceCount(uint16_t familyId, uint16_t modelId);

HidStatus KORVO_HID_CALL GetHidUsbDeviceSerialNumber(int32_t index, uint16_t familyId, uint16_t modelId, char* text,
                                                     uint32_t capacity);
HidStatus KORVO_HID_CALL GetHidUsbDeviceProduct(int32_t index, uint16_t familyId, uint16_t modelId, char* text,
                                                uint32_t capacity);

HidStatus KORVO_HID_CALL HidUsbOpenDevice(uint32_t* device, uint32_t flags, uint16_t familyId, uint16_t modelId,
                                          uint32_t index);
HidStatus KORVO_HID_CALL HidUsbCloseDevice(uint32_t device);

HidStatus KORVO_HID_CALL HidUsbWrite(uint32_t device, const uint8_t* report, uint32_t length, uint32_t reportId,
                                     int32_t* count, uint32_t timeoutMs);
HidStatus KORVO_HID_CALL HidUsbRead(uint32_t device, uint8_t* buffer, uint32_t length, uint32_t reportId,
                                    int32_t* count, uint32_t timeoutMs);

#ifdef __cplusplus
}
#endif

#endif /* KORVO_USB_HID_H */

/* The README's example host program: the first reader, found again by its
 * serial number, and one exchange. Every result is checked. */
#include <stdio.h>
#include <tlx8.h>

int main(void) {
    int32_t count = 0;
    if (tlx8GetDeviceCount(&count, 0) != TLX8_OK) {
        puts("no reader attached");
        return 1;
    }
    char serial[TLX8_TEXT_LIMIT] = ""; /* output buffers must hold a text */
    if (tlx8GetSerialNumber(0, 0, serial) != TLX8_OK) return 1;

    int32_t index = 0; /* the same reader, found by serial */
    if (tlx8GetIndex(serial, &index) != TLX8_OK) return 1;

    uint32_t device = 0;
    if (tlx8Open(&device, (uint32_t)index) != TLX8_OK) return 1;

    const uint8_t request[] = {0x02, 0x41, 0x42, 0x03, 0x5A};
    int32_t written = 0;
    uint8_t reply[TLX8_REPORT_SIZE];
    int32_t received = 0;
    int32_t result = tlx8Write(device, request, sizeof request, &written, 1000);
    if (result == TLX8_OK) result = tlx8Read(device, reply, sizeof reply, &received, 1000);
    if (result == TLX8_OK)
        printf("%s: %d byte frame\n", serial, (int)received);
    else
        printf("%s: exchange failed with result %d\n", serial, (int)result);

    if (tlx8Close(device) != TLX8_OK) return 1;
    return result == TLX8_OK ? 0 : 1;
}

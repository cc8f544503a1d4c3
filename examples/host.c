/* The README's example host program: first reader, found again by serial, one exchange. */
#include <stdio.h>
#include <tlx8.h>

int main(void) {
    int32_t count = 0;
    if (tlx8GetDeviceCount(&count, 0) != TLX8_OK) {
        puts("no reader attached");
        return 1;
    }
    char serial[TLX8_TEXT_LIMIT] = "";   /* output buffers must hold a text */
    tlx8GetSerialNumber(0, 0, serial);

    int32_t index = 0;
    tlx8GetIndex(serial, &index);        /* the same reader, found by serial */

    uint32_t device = 0;
    if (tlx8Open(&device, (uint32_t)index) != TLX8_OK) return 1;

    const uint8_t request[] = {0x02, 0x41, 0x42, 0x03, 0x5A};
    int32_t written = 0;
    tlx8Write(device, request, sizeof request, &written, 1000);

    uint8_t reply[TLX8_REPORT_SIZE];
    int32_t received = 0;
    if (tlx8Read(device, reply, sizeof reply, &received, 1000) == TLX8_OK)
        printf("%s: %d byte frame\n", serial, (int)received);

    tlx8Close(device);
    return 0;
}

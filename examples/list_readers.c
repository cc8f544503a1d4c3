/* Lists the attached readers: index, serial number and product text. */
#include <stdio.h>
#include <tlx8.h>

int main(void) {
    int32_t count = 0;
    int32_t result = tlx8GetDeviceCount(&count, 0);
    if (result == TLX8_ERR_NO_DEVICE) {
        puts("no reader attached");
        return 0;
    }
    if (result != TLX8_OK) {
        fprintf(stderr, "counting the readers failed with result %d\n", (int)result);
        return 1;
    }
    for (int32_t index = 0; index < count; index++) {
        char serial[TLX8_TEXT_LIMIT] = ""; /* output buffers must hold a text */
        char product[TLX8_TEXT_LIMIT] = "";
        result = tlx8GetSerialNumber(index, 0, serial);
        if (result == TLX8_OK) result = tlx8GetDescriptionByIndex(index, 0, product);
        if (result == TLX8_ERR_NO_DEVICE) break; /* unplugged since the count */
        if (result != TLX8_OK) {
            fprintf(stderr, "reader %d: failed with result %d\n", (int)index, (int)result);
            return 1;
        }
        printf("%d  %s  %s\n", (int)index, serial, product);
    }
    return 0;
}

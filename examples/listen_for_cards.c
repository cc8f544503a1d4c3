/* Waits for cards at the reader with the serial number given and prints
 * each frame the reader sends, until COUNT frames (default 1) or until none
 * came for ten seconds.
 *   listen_for_cards SERIAL [COUNT] */
#include <stdio.h>
#include <stdlib.h>
#include <tlx8.h>

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        fputs("usage: listen_for_cards SERIAL [COUNT]\n", stderr);
        return 2;
    }
    const char* serial = argv[1];
    long wanted = argc == 3 ? strtol(argv[2], NULL, 10) : 1;
    if (wanted < 1) {
        fputs("listen_for_cards: COUNT is a number from 1\n", stderr);
        return 2;
    }

    int32_t index = 0;
    int32_t result = tlx8GetIndex(serial, &index);
    if (result != TLX8_OK) {
        fprintf(stderr, "no reader %s (result %d)\n", serial, (int)result);
        return 1;
    }
    uint32_t device = 0;
    result = tlx8Open(&device, (uint32_t)index);
    if (result != TLX8_OK) {
        fprintf(stderr, "cannot open reader %s (result %d)\n", serial, (int)result);
        return 1;
    }

    for (long frames = 0; frames < wanted && result == TLX8_OK; frames++) {
        uint8_t frame[TLX8_REPORT_SIZE];
        int32_t received = 0;
        result = tlx8Read(device, frame, sizeof frame, &received, 10000);
        if (result != TLX8_OK) break;
        printf("card frame %ld:", frames + 1);
        for (int32_t i = 0; i < received; i++) printf(" %02X", frame[i]);
        putchar('\n');
    }
    if (result == TLX8_ERR_TIMEOUT)
        fputs("no card within ten seconds\n", stderr);
    else if (result != TLX8_OK)
        fprintf(stderr, "reading failed with result %d\n", (int)result);

    if (tlx8Close(device) != TLX8_OK) return 1;
    return result == TLX8_OK ? 0 : 1;
}

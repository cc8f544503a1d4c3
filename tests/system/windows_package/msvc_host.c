/* A host program built as Microsoft's tools build one (clang for the MSVC
 * target, lld-link, no C runtime), against the package's KorvoTLX8.lib.
 * Its exit code tells what the library answered: 100 plus the readers
 * counted, or below 100 for a failure. */
#include "tlx8.h"

int __stdcall start(void) {
    /* Set by hand: an initialiser of the whole array would call memset, and
     * there is no C runtime. */
    char text[TLX8_TEXT_LIMIT];
    text[0] = '\0';
    if (tlx8LibVer(text, sizeof text) != 0) return 1;
    int32_t count = -1;
    if (tlx8GetDeviceCount(&count, 0) != TLX8_OK) return 2;
    if (tlx8GetSerialNumber(0, 0, text) != TLX8_OK) return 3;
    return 100 + count;
}

/**
 * @file tlx8_result_text.h
 * @brief The name and a one-line text of each result code of tlx8.h.
 *
 * Header only: the functions are `static inline`, compiled into the host, so
 * the library's interface stays its twelve functions. Plain C, usable from
 * C++ as well.
 *
 * @code
 * int32_t result = tlx8Open(&device, index);
 * if (result != TLX8_OK)
 *     fprintf(stderr, "open: %s\n", tlx8_result_text(result));
 * @endcode
 */
#ifndef TLX8_RESULT_TEXT_H
#define TLX8_RESULT_TEXT_H

#include <stddef.h>
#include <stdint.h>

#include "tlx8.h"

#ifdef __cplusplus
extern "C" {
#endif

/** The name of a result code's macro in tlx8.h, such as "TLX8_ERR_TIMEOUT";
 * NULL for a value that is no result code of the library (3, 6, 9, negative
 * values and values above 12). */
static inline const char* tlx8_result_name(int32_t result) {
    switch (result) {
        case TLX8_OK: return "TLX8_OK";
        case TLX8_ERR_FAILED: return "TLX8_ERR_FAILED";
        case TLX8_ERR_NO_DEVICE: return "TLX8_ERR_NO_DEVICE";
        case TLX8_ERR_ACCESS_DENIED: return "TLX8_ERR_ACCESS_DENIED";
        case TLX8_ERR_INVALID_ARGUMENT: return "TLX8_ERR_INVALID_ARGUMENT";
        case TLX8_ERR_BUFFER_TOO_SMALL: return "TLX8_ERR_BUFFER_TOO_SMALL";
        case TLX8_ERR_TOO_MANY_OPEN: return "TLX8_ERR_TOO_MANY_OPEN";
        case TLX8_ERR_TIMEOUT: return "TLX8_ERR_TIMEOUT";
        case TLX8_ERR_WRITE_FAILED: return "TLX8_ERR_WRITE_FAILED";
        case TLX8_ERR_READ_FAILED: return "TLX8_ERR_READ_FAILED";
        default: return NULL;
    }
}

/** What a result code means, in one line without a final stop, such as
 * "the reader did not answer in time"; never NULL: "unknown result code" for
 * a value that is no result code of the library. */
static inline const char* tlx8_result_text(int32_t result) {
    switch (result) {
        case TLX8_OK: return "success";
        case TLX8_ERR_FAILED: return "the operation failed, or the reply held no frame";
        case TLX8_ERR_NO_DEVICE: return "no reader found (none attached, or it was unplugged)";
        case TLX8_ERR_ACCESS_DENIED: return "access to the reader was denied";
        case TLX8_ERR_INVALID_ARGUMENT: return "the library refused an argument";
        case TLX8_ERR_BUFFER_TOO_SMALL: return "a text from the reader was too long";
        case TLX8_ERR_TOO_MANY_OPEN: return "too many readers are open";
        case TLX8_ERR_TIMEOUT: return "the reader did not answer in time";
        case TLX8_ERR_WRITE_FAILED: return "the report could not be written to the reader";
        case TLX8_ERR_READ_FAILED: return "the reply could not be read from the reader";
        default: return "unknown result code";
    }
}

#ifdef __cplusplus
}
#endif

#endif /* TLX8_RESULT_TEXT_H */

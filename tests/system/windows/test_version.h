/* The version resource of the platform test program: numbers unlike the
 * library's, each of its four parts different, and a product version unlike
 * the file version, so that reading the wrong file or field shows. */
#ifndef TLX8_TESTS_WINDOWS_TEST_VERSION_H
#define TLX8_TESTS_WINDOWS_TEST_VERSION_H

#define TEST_FILE_VERSION_MAJOR 7
#define TEST_FILE_VERSION_MINOR 65535
#define TEST_FILE_VERSION_PATCH 300
#define TEST_FILE_VERSION_TWEAK 1

#define TEST_PRODUCT_VERSION_MAJOR 9
#define TEST_PRODUCT_VERSION_MINOR 8
#define TEST_PRODUCT_VERSION_PATCH 7
#define TEST_PRODUCT_VERSION_TWEAK 6

#endif

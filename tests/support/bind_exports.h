// The library's twelve exports bound by name, as a GoogleTest assertion.
#ifndef TLX8_TESTS_BIND_EXPORTS_H
#define TLX8_TESTS_BIND_EXPORTS_H

#include <gtest/gtest.h>

#include <string>

#include "common/tlx8_exports.h"

using tlx8_host::Tlx8Exports;

template <typename Lookup>
::testing::AssertionResult ResolveTlx8Exports(Lookup lookup, Tlx8Exports& api) {
    const std::string missing = tlx8_host::BindTlx8Exports(lookup, api);
    if (missing.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "not exported:" << missing;
}

#endif

// The platform's answer to "which version is this library file?".
#ifndef TLX8_PLATFORM_FILE_VERSION_H
#define TLX8_PLATFORM_FILE_VERSION_H

#include <cstdint>

namespace tlx8 {

// The fixed file version as version resources hold it: major and minor in
// the high and low halves of `mostSignificant`, patch and tweak in those of
// `leastSignificant`.
struct FixedFileVersion {
    uint32_t mostSignificant;
    uint32_t leastSignificant;
};

// Reads the fixed file version of this library's own file. False when it
// cannot be had; `version` is then not written.
bool ReadOwnFileVersion(FixedFileVersion& version);

}  // namespace tlx8

#endif

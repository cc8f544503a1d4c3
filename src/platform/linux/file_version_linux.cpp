// Shared objects carry no version resource: the build stamps its project version in.
#include "platform/file_version.h"
#include "tlx8_version.h"

namespace tlx8 {

bool ReadOwnFileVersion(FixedFileVersion& version) {
    version.mostSignificant = (uint32_t{KORVO_TLX8_FILE_VERSION_MAJOR} << 16) | KORVO_TLX8_FILE_VERSION_MINOR;
    version.leastSignificant = (uint32_t{KORVO_TLX8_FILE_VERSION_PATCH} << 16) | KORVO_TLX8_FILE_VERSION_TWEAK;
    return true;
}

}  // namespace tlx8

#include <sys/auxv.h>

#include "platform/hid_layer_setting.h"

namespace korvo_platform {

// Set by the kernel for setuid and setgid programs and those with file
// capabilities; what glibc's secure_getenv goes by.
bool RunsWithRaisedPrivileges() { return getauxval(AT_SECURE) != 0; }

}  // namespace korvo_platform

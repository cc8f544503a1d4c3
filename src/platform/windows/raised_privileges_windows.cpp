#include "platform/hid_layer_setting.h"

namespace korvo_platform {

// A Windows program runs with its starter's token or one it was given in
// full, environment included: there is no setuid to guard against.
bool RunsWithRaisedPrivileges() { return false; }

}  // namespace korvo_platform

/*
 * Answers from the process's environment, which keeps ownership of the returned text.
 */
#include "platform/hid_layer_setting.h"

#include <cstdlib>

namespace korvo_platform {

const char* HidLayerSetting(const char* name, bool raised) { return raised ? nullptr : std::getenv(name); }

}  // namespace korvo_platform

/*
 * Uses localtime_r, which fills the caller's `fields` rather than a shared buffer.
 */
#include <time.h>

#include "platform/local_time.h"

namespace korvo_platform {

bool ToLocalTime(std::time_t time, std::tm& fields) { return localtime_r(&time, &fields) != nullptr; }

}  // namespace korvo_platform

// The local time of day, converted safely while other threads convert too.
#ifndef KORVO_PLATFORM_LOCAL_TIME_H
#define KORVO_PLATFORM_LOCAL_TIME_H

#include <ctime>

namespace korvo_platform {

// The calendar fields of `time` in the local time zone; false when it cannot
// be converted.
bool ToLocalTime(std::time_t time, std::tm& fields);

}  // namespace korvo_platform

#endif

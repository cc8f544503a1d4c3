// The environment a run of the tool starts with.
#ifndef TLX8_TESTS_TOOL_CHILD_ENVIRONMENT_H
#define TLX8_TESTS_TOOL_CHILD_ENVIRONMENT_H

#include <string>
#include <vector>

#include "tool_process.h"

namespace tool_test {

// The "NAME=value" entries of `inherited` without the variables that steer
// the tool and the HID layers, then those that `environment` sets.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& inherited, const Environment& environment);

}  // namespace tool_test

#endif

// The settings a HID layer reads from the environment of the process it is
// loaded into. Where that process runs with more privileges than the user
// who started it (setuid, setgid, file capabilities), the user's environment
// is not to be trusted, and a HID layer takes none of its settings from it,
// as the loader takes no LD_LIBRARY_PATH then.
#ifndef KORVO_PLATFORM_HID_LAYER_SETTING_H
#define KORVO_PLATFORM_HID_LAYER_SETTING_H

namespace korvo_platform {

// Whether the process runs with raised privileges: the kernel's AT_SECURE
// on Linux; never on Windows, which raises none through the environment.
bool RunsWithRaisedPrivileges();

// The value of the environment variable `name`; null when it is unset, and
// whenever `raised` (by default, whenever the process runs with raised
// privileges).
const char* HidLayerSetting(const char* name, bool raised = RunsWithRaisedPrivileges());

}  // namespace korvo_platform

#endif

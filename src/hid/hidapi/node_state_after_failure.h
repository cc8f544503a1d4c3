// Whether a device whose call just failed was unplugged, told by its node.
#ifndef KORVO_HID_HIDAPI_NODE_STATE_AFTER_FAILURE_H
#define KORVO_HID_HIDAPI_NODE_STATE_AFTER_FAILURE_H

#include <atomic>
#include <chrono>
#include <string>

#include "hid_api.h"

namespace korvo_hid {

// The kernel wakes a waiting read, and fails calls, a little before it
// removes the device node of an unplugged device: a node still there right
// after a failure is watched this long for its removal.
constexpr std::chrono::milliseconds kNodeRemovalWait{250};
constexpr std::chrono::milliseconds kNodeProbeInterval{2};

// The state of the node at `path` after a call on its device failed:
// Missing as soon as the node is gone, AccessDenied at once, Present when
// the node is still there after kNodeRemovalWait or once `stop` is set.
NodeState NodeStateAfterFailure(HidApi& api, const std::string& path, const std::atomic<bool>& stop);

}  // namespace korvo_hid

#endif

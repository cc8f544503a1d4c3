/*
 * Detects that interfaces came or went by comparing a fresh path list with the last one, kept in
 * seen_.
 */
#include "interface_monitor.h"

#include <algorithm>

namespace korvo_hid {

// Paths() uses api_, so api_ must stay declared before seen_.
InterfaceMonitor::InterfaceMonitor(WinHidApi& api) : api_(api), seen_(Paths()) {}

std::vector<std::wstring> InterfaceMonitor::Paths() {
    std::vector<std::wstring> paths = api_.InterfacePaths();
    // Sorted so that a mere change of order does not count as a change.
    std::sort(paths.begin(), paths.end());
    return paths;
}

bool InterfaceMonitor::Changed() {
    std::vector<std::wstring> paths = Paths();
    if (paths == seen_) return false;
    seen_ = std::move(paths);
    return true;
}

}  // namespace korvo_hid

/*
 * Apart from getcwd this works on the path text alone: nothing is normalized or looked up, so "/a"
 * and "../b" give "/a/../b".
 */
#include <unistd.h>

#include <climits>

#include "platform/working_folder.h"

namespace korvo_platform {

std::string WorkingFolder() {
    char folder[PATH_MAX];
    return getcwd(folder, sizeof folder) != nullptr ? folder : "";
}

bool NamesAFolder(const std::string& path) { return path.find('/') != std::string::npos; }

std::string AbsolutePath(const std::string& folder, const std::string& path) {
    if (folder.empty() || path.empty() || path[0] == '/') return path;
    return folder + "/" + path;
}

}  // namespace korvo_platform

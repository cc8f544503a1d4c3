#include <cerrno>
#include <cstring>

#include "platform/private_file.h"

namespace korvo_platform {

// New files take the folder's inherited permissions, which for a user's own
// folders are the user's; opening a file never waits for a reader here.
std::FILE* OpenPrivateAppend(const std::string& path, std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "a");
    if (file == nullptr) error = std::strerror(errno);
    return file;
}

}  // namespace korvo_platform

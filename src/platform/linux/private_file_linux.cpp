#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/private_file.h"

namespace korvo_platform {

std::FILE* OpenPrivateAppend(const std::string& path, std::string& error) {
    // Non-blocking: opening a pipe for writing would otherwise wait for a reader.
    const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0600);
    if (fd < 0) {
        error = std::strerror(errno);
        return nullptr;
    }
    std::FILE* file = fdopen(fd, "a");
    if (file == nullptr) {
        error = std::strerror(errno);
        close(fd);
    }
    return file;
}

}  // namespace korvo_platform

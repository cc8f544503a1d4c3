// Files that hold what is no one else's business.
#ifndef KORVO_PLATFORM_PRIVATE_FILE_H
#define KORVO_PLATFORM_PRIVATE_FILE_H

#include <cstdio>
#include <string>

namespace korvo_platform {

// Opens `path` for appending, creating it readable and writable by its owner
// only (on Windows as the folder's permissions give). Never waits: a pipe
// with no reader is refused, and writes to a full one fail rather than wait.
// Null, with the system's reason in `error`, when it cannot be opened.
std::FILE* OpenPrivateAppend(const std::string& path, std::string& error);

}  // namespace korvo_platform

#endif

// The working folder, for paths that are to mean the same whenever they are used.
#ifndef KORVO_PLATFORM_WORKING_FOLDER_H
#define KORVO_PLATFORM_WORKING_FOLDER_H

#include <string>

namespace korvo_platform {

// The process's working folder now; empty when it cannot be told.
std::string WorkingFolder();

// Whether `path` names a folder along with the file; a bare name is the
// loader's to search for.
bool NamesAFolder(const std::string& path);

// `path` taken from `folder` when it is relative; as it is when it is
// absolute (on Windows also when it starts at the root of the current
// drive), or when `folder` is empty.
std::string AbsolutePath(const std::string& folder, const std::string& path);

}  // namespace korvo_platform

#endif

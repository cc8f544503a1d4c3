// Small reads and writes of the kernel's attribute files (configfs, sysfs).
#ifndef TLX8_VIRTUAL_SYSFS_FILES_H
#define TLX8_VIRTUAL_SYSFS_FILES_H

#include <string>
#include <vector>

namespace tlx8_virtual {

// Writes `text` to the attribute in one write; 0 or the errno.
int WriteAttribute(const std::string& path, const std::string& text);
// The attribute's first line, empty when it cannot be read.
std::string ReadAttribute(const std::string& path);
// The names in a folder, sorted; empty when it cannot be read.
std::vector<std::string> FolderNames(const std::string& path);
// Whether the path exists.
bool Exists(const std::string& path);

}  // namespace tlx8_virtual

#endif

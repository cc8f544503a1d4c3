#include "library_paths.h"

#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace tlx8_tool {
namespace {

// The folder of this program's file, links resolved.
std::string OwnFolder() {
    std::vector<char> path(4096);
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
    if (length <= 0 || static_cast<size_t>(length) >= path.size()) return ".";
    const std::string file(path.data(), static_cast<size_t>(length));
    const size_t slash = file.rfind('/');
    return slash == std::string::npos ? "." : file.substr(0, slash);
}

bool Exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

std::string FromEnvironment(const char* name, const std::string& otherwise) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? std::string(value) : otherwise;
}

}  // namespace

LibraryPaths FindLibraries() {
    const std::string folder = OwnFolder();
    // The first folder that holds the library; the install tree's when none does,
    // so that the load error names where it was expected.
    std::string libraryFolder = folder + "/" + TLX8_INSTALL_LIBRARY_FOLDER;
    const std::string buildFolder = folder + "/" + TLX8_BUILD_LIBRARY_FOLDER;
    if (!Exists(libraryFolder + "/" TLX8_LIBRARY_FILE) && Exists(buildFolder + "/" TLX8_LIBRARY_FILE)) {
        libraryFolder = buildFolder;
    }
    LibraryPaths paths;
    paths.library = FromEnvironment("TLX8_LIBRARY", libraryFolder + "/" TLX8_LIBRARY_FILE);
    paths.simHidLayer = FromEnvironment("TLX8_SIM_HID_LIBRARY", libraryFolder + "/" TLX8_SIM_HID_FILE);
    paths.traceHidLayer = FromEnvironment("TLX8_TRACE_HID_LIBRARY", libraryFolder + "/" TLX8_TRACE_HID_FILE);
    return paths;
}

}  // namespace tlx8_tool

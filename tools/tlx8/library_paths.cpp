#include "library_paths.h"

#include "platform.h"

namespace tlx8_tool {
namespace {

bool Exists(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
}

std::filesystem::path FromEnvironment(const char* name, const std::filesystem::path& otherwise) {
    const std::filesystem::path value = EnvironmentPath(name);
    return value.empty() ? otherwise : value;
}

}  // namespace

LibraryPaths FindLibraries() {
    const std::filesystem::path folder = ProgramFolder();
    // The first folder that holds the library; the install tree's when none does,
    // so that the load error names where it was expected.
    std::filesystem::path libraryFolder = folder / TLX8_INSTALL_LIBRARY_FOLDER;
    const std::filesystem::path buildFolder = folder / TLX8_BUILD_LIBRARY_FOLDER;
    if (!Exists(libraryFolder / TLX8_LIBRARY_FILE) && Exists(buildFolder / TLX8_LIBRARY_FILE)) {
        libraryFolder = buildFolder;
    }
    LibraryPaths paths;
    paths.library = FromEnvironment("TLX8_LIBRARY", libraryFolder / TLX8_LIBRARY_FILE);
    paths.simHidLayer = FromEnvironment("TLX8_SIM_HID_LIBRARY", libraryFolder / TLX8_SIM_HID_FILE);
    paths.traceHidLayer = FromEnvironment("TLX8_TRACE_HID_LIBRARY", libraryFolder / TLX8_TRACE_HID_FILE);
    return paths;
}

}  // namespace tlx8_tool

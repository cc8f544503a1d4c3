#include "trace_identity.h"

#include <cstring>
#include <fstream>
#include <string_view>
#include <vector>

namespace korvo_hid_trace {

// External linkage (the seam's export lists keep it inside the file), and read
// through a volatile pointer below, so that the whole text is in the file's
// read-only data and not folded into code.
extern const char kTraceLayerIdentity[];
const char kTraceLayerIdentity[] = "KorvoUsbHid trace layer identity 7d3f2a96-41c8-4e0b-9b57-c2e8a1f06d34";

FileKind KindOfFile(const std::string& path) {
    const char* const volatile identity = kTraceLayerIdentity;
    const std::string_view needle(identity, std::strlen(identity));
    std::ifstream file(path, std::ios::binary);
    if (!file) return FileKind::Unreadable;
    // Chunk by chunk, each after the end of the one before, so that a text
    // across two chunks is found.
    constexpr size_t kChunk = 64 * 1024;
    std::vector<char> buffer(needle.size() - 1 + kChunk);
    size_t kept = 0;
    while (file) {
        file.read(buffer.data() + kept, static_cast<std::streamsize>(kChunk));
        const size_t filled = kept + static_cast<size_t>(file.gcount());
        const std::string_view seen(buffer.data(), filled);
        if (seen.find(needle) != std::string_view::npos) return FileKind::TraceLayer;
        kept = filled < needle.size() - 1 ? filled : needle.size() - 1;
        std::memmove(buffer.data(), buffer.data() + filled - kept, kept);
    }
    return file.bad() ? FileKind::Unreadable : FileKind::Other;
}

}  // namespace korvo_hid_trace

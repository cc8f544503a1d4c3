// A run of tlx8-virtual that a case steers through its commands: readers
// plugged in, pulled out and plugged in again under the library.
#ifndef TLX8_KERNEL_CASES_VIRTUAL_READERS_H
#define TLX8_KERNEL_CASES_VIRTUAL_READERS_H

#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

namespace kernel_cases {

class VirtualReaders {
public:
    // Starts tlx8-virtual (TLX8_VIRTUAL, with the options in
    // TLX8_VIRTUAL_ARGS) with `readers`, each as on its command line, and
    // waits until it is ready. Throws when it fails.
    explicit VirtualReaders(const std::vector<std::string>& readers);
    // Quits: every reader is unplugged when this returns.
    ~VirtualReaders();
    VirtualReaders(const VirtualReaders&) = delete;
    VirtualReaders& operator=(const VirtualReaders&) = delete;

    // The hidraw node of a plugged reader.
    std::string Node(const std::string& serialNumber) const;

    // Each returns once tlx8-virtual has carried the command out; Plug and
    // Add give the reader's hidraw node. They throw when it fails.
    void Unplug(const std::string& serialNumber);
    std::string Plug(const std::string& serialNumber);
    std::string Add(const std::string& reader);

private:
    void Send(const std::string& command);
    // Reads lines until one is `words` or starts with them and a space, and
    // gives the rest of it.
    std::string WaitFor(const std::string& words);
    std::string WaitForPlugged(const std::string& serialNumber);

    pid_t pid_ = -1;
    int commands_ = -1;  // its standard input
    int lines_ = -1;     // its standard output
    std::string pending_;
    std::map<std::string, std::string> nodes_;
};

// The serial number of a reader description: its first field.
std::string SerialOf(const std::string& reader);

}  // namespace kernel_cases

#endif

// This program run again under another user, to see what the library does
// for a host that may not open a reader's node.
#ifndef TLX8_KERNEL_CASES_OTHER_USER_H
#define TLX8_KERNEL_CASES_OTHER_USER_H

#include <sys/types.h>

#include <string>

namespace kernel_cases {

// The argument that makes this program do OpenFirstReader() in place of the cases.
constexpr const char* kOpenFirstReaderArgument = "--open-first-reader";

// What the other run prints: "count CODE N open CODE".
std::string OpenFirstReaderAs(uid_t user, gid_t group);

// The other run's work: counts readers, opens the first one, prints both
// results on one line and closes it. Returns the exit code.
int OpenFirstReader();

}  // namespace kernel_cases

#endif

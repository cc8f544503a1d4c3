// The one thread of tlx8-virtual: the readers' kernel events, their timers,
// and the commands on standard input, in turn.
#ifndef TLX8_VIRTUAL_EVENT_LOOP_H
#define TLX8_VIRTUAL_EVENT_LOOP_H

#include <ostream>
#include <vector>

#include "reader_description.h"
#include "reader_set.h"

namespace tlx8_virtual {

// Runs until `quit` or a signal ends the program. First plugs in the
// `initial` readers, one after the other, and prints "ready" once all of
// them are plugged in. Then reads commands from `commandFd`, one a line,
// each carried out once the one before has been; at the end of that input
// the readers stay until a signal. Returns the exit code: 0 after quit, 1
// when an initial reader could not be plugged in.
int RunEventLoop(ReaderSet& readers, const std::vector<ReaderDescription>& initial, int commandFd, std::ostream& out,
                 std::ostream& err);

}  // namespace tlx8_virtual

#endif

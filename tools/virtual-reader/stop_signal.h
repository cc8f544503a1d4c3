// The signals that end tlx8-virtual (SIGINT, SIGTERM, SIGHUP), caught so that
// it can take its readers out first: a USB gadget outlives the process that
// made it, unlike a uhid device.
#ifndef TLX8_VIRTUAL_STOP_SIGNAL_H
#define TLX8_VIRTUAL_STOP_SIGNAL_H

namespace tlx8_virtual {

class StopSignal {
public:
    // Catches the signals while this object exists.
    StopSignal();
    ~StopSignal();
    StopSignal(const StopSignal&) = delete;
    StopSignal& operator=(const StopSignal&) = delete;

    // For poll(): readable once a signal has come.
    int fd() const;
    // The signal that came, or 0.
    int Received() const;
    // Ends the program as that signal would have, had it not been caught.
    [[noreturn]] void EndAsSignalled() const;
};

}  // namespace tlx8_virtual

#endif

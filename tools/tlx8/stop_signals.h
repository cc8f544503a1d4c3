// Ctrl-C (SIGINT) and SIGTERM, caught while a command that runs until it is
// stopped is under way, so that it can close what it opened and end cleanly.
#ifndef TLX8_TOOL_STOP_SIGNALS_H
#define TLX8_TOOL_STOP_SIGNALS_H

namespace tlx8_tool {

class StopSignals {
public:
    // Catches both signals from now on.
    StopSignals();
    // Gives them back to the handlers they had before.
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // True once either signal has come.
    bool Requested() const;
};

}  // namespace tlx8_tool

#endif

// What running the tool takes on every platform.
#include <sstream>

#include "child_environment.h"

namespace tool_test {

// Drops the inherited steering variables first and then adds the test's own, so a setting in the
// developer's shell cannot change a run.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& inherited, const Environment& environment) {
    static const char* const kSteeringVariables[] = {
        "KORVO_HID_SIM_READERS",  "KORVO_HID_FAIL",         "TLX8_LIBRARY",        "TLX8_SIM_HID_LIBRARY",
        "TLX8_TRACE_HID_LIBRARY", "KORVO_HID_TRACE_TARGET", "KORVO_HID_TRACE_FILE"};
    std::vector<std::string> variables;
    for (const std::string& variable : inherited) {
        bool steering = false;
        for (const char* name : kSteeringVariables) {
            // The "=" makes the whole name match: TLX8_LIBRARY= is dropped, TLX8_LIBRARY_DIR=
            // would stay.
            steering = steering || variable.rfind(std::string(name) + "=", 0) == 0;
        }
        if (!steering) variables.push_back(variable);
    }
    for (const auto& [name, value] : environment) variables.push_back(name + "=" + value);
    return variables;
}

// A final line end adds no empty line: "a\nb\n" and "a\nb" both give two lines, and an empty text
// gives none.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    std::string line;
    while (std::getline(stream, line)) lines.push_back(line);
    return lines;
}

}  // namespace tool_test

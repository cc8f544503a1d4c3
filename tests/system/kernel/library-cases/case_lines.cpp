#include "case_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>

namespace kernel_cases {
namespace {

// What the first failure says, on one line: its message's own words, the
// values it compared and the innermost SCOPED_TRACE.
std::string FirstFailure(const ::testing::TestResult& result) {
    for (int i = 0; i < result.total_part_count(); ++i) {
        const ::testing::TestPartResult& part = result.GetTestPartResult(i);
        if (!part.failed()) continue;
        // EXPECT_EQ's message is "Expected equality of these values:", each
        // expression with a "Which is:" line, then the case's own words and,
        // after "Google Test trace:", one line per trace.
        std::string why;
        std::string values;
        std::string trace;
        bool inTrace = false;
        std::istringstream lines(part.message());
        for (std::string line; std::getline(lines, line);) {
            const size_t text = line.find_first_not_of(' ');
            if (text == std::string::npos) continue;
            line.erase(0, text);
            if (line == "Google Test trace:") {
                inTrace = true;
            } else if (inTrace) {
                if (trace.empty()) trace = line.substr(line.rfind(": ") + 2);
            } else if (line.rfind("Which is: ", 0) == 0) {
                values += (values.empty() ? "" : ", ") + line.substr(10);
            } else {
                why = line;
            }
        }
        return "failed: " + why + (values.empty() ? "" : " (" + values + ")") +
               (trace.empty() ? "" : " [" + trace + "]");
    }
    return "failed";
}

class CaseLines : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo& info) override {
        const ::testing::TestResult& result = *info.result();
        std::string detail;
        for (int i = 0; i < result.test_property_count(); ++i) {
            if (std::strcmp(result.GetTestProperty(i).key(), "detail") == 0) detail = result.GetTestProperty(i).value();
        }
        if (result.Failed()) detail += (detail.empty() ? "" : "; ") + FirstFailure(result);
        std::replace(detail.begin(), detail.end(), '|', '/');  // the line's separator
        std::printf("TLX8-CASE|%s.%s|%s|%lld|%s\n", info.test_suite_name(), info.name(),
                    result.Failed() ? "FAIL" : "PASS", static_cast<long long>(result.elapsed_time()), detail.c_str());
        std::fflush(stdout);
    }
};

}  // namespace

void PrintCaseLines() { ::testing::UnitTest::GetInstance()->listeners().Append(new CaseLines); }

}  // namespace kernel_cases

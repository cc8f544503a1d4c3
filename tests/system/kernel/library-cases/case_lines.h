// The rig's table line of each case: a GoogleTest listener that prints
// "TLX8-CASE|NAME|PASS or FAIL|MILLISECONDS|DETAIL" when a test ends.
#ifndef TLX8_KERNEL_CASES_CASE_LINES_H
#define TLX8_KERNEL_CASES_CASE_LINES_H

namespace kernel_cases {

// Adds the listener to GoogleTest's; call after InitGoogleTest.
void PrintCaseLines();

}  // namespace kernel_cases

#endif

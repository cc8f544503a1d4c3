# The library through its twelve exports, on virtual readers: the cases of
# kernel_library_cases print their own lines for the table.
. /rig/case-lib.sh
# A boot may run some of them only (RIG_LIBRARY_CASES, a GoogleTest filter).
kernel_library_cases --gtest_brief=1 ${RIG_LIBRARY_CASES:+--gtest_filter=$RIG_LIBRARY_CASES}

# The library through its twelve exports, on virtual readers: the cases of
# kernel_library_cases print their own lines for the table.
. /rig/case-lib.sh
kernel_library_cases --gtest_brief=1

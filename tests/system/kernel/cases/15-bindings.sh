# The C++ interface (tlx8.hpp) on virtual readers, as a host program uses it.
. /rig/case-lib.sh

vr_start 'VR-B1,product=Binding One' 'VR-B2,pid=0009' || exit 1
check "tlx8.hpp: list, open by serial, exchange, time out" 0 '^reader 0 VR-B1 Binding One$' '^reader 1 VR-B2 ' \
  '^frame 02 41 42 03 5A$' '^then TLX8_ERR_TIMEOUT: the reader did not answer in time$' \
  -- env LD_LIBRARY_PATH=/rig/lib cpp_host VR-B2
check "tlx8.hpp: an unknown serial number throws" 1 '^error TLX8_ERR_NO_DEVICE: tlx8GetIndex: no reader found' \
  -- env LD_LIBRARY_PATH=/rig/lib cpp_host VR-NONE
vr_stop

exit "$CHECKS_FAILED"

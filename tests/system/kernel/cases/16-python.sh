# The Python module (korvotlx8) on virtual readers: its guest tests under
# pytest, with Debian's python3 and the modules they import.
. /rig/case-lib.sh

vr_start 'VR-P1' 'VR-P2,pid=0009,silent' || exit 1
check "korvotlx8: python3 -m pytest on virtual readers" 0 '^4 passed' \
  -- env PYTHONHOME=/usr PYTHONPATH=/rig/python PYTHONDONTWRITEBYTECODE=1 KORVOTLX8_LIBRARY=/rig/lib/libKorvoTLX8.so.1 \
  python3 -m pytest -q -p no:cacheprovider /rig/python/test_virtual_readers.py
vr_stop

exit "$CHECKS_FAILED"

# A reader on another machine over the kernel's USB/IP (usbip-host,
# vhci-hcd, Debian's usbip tools), here the guest's own loopback: a gadget
# reader exported by usbipd and attached with usbip attach, then listed,
# opened and written to through the library as a local reader, and detached
# while a read waits.
. /rig/case-lib.sh

ip link set lo up
mkdir -p /var/run
vr_start 'VR-REMOTE' || exit 1
node=$(sed -n 's|^plugged VR-REMOTE /dev/||p' "$RIG_RUN/vr.out")
busid=$(basename "$(dirname "$(dirname "$(readlink -f "/sys/class/hidraw/$node/device")")")")

usbipd -D || exit 1
check "usbip bind: the reader exported" 0 "bind device on busid $busid: complete" -- usbip bind -b "$busid"
check "usbip list -r 127.0.0.1" 0 "^ +$busid: .*23e7:0008" -- usbip list -r 127.0.0.1
check "usbip attach -r 127.0.0.1 -b $busid" 0 -- usbip attach -r 127.0.0.1 -b "$busid"
# The attached reader comes up on vhci_hcd's bus, as a plugged reader does.
tries=0
until tlx8 list 2>/dev/null | grep -q VR-REMOTE || [ "$tries" -gt 500 ]; do
  tries=$((tries + 1))
  usleep 10000
done
check "usbip port: the reader on a port of vhci_hcd" 0 "usbip://127.0.0.1:3240/$busid" -- usbip port
check "tlx8 list: the reader over USB/IP" 0 '^0 +VR-REMOTE +Korvo TLX-8 MIFARE Reader \(virtual\) +USB-HID +3 ' \
  -- tlx8 list
check "its hidraw node is on vhci_hcd" 0 'vhci_hcd' -- sh -c 'readlink -f /sys/class/hidraw/*/device'
check "tlx8 send over USB/IP: the echo" 0 '^Reply, 5 bytes: 02 48 49 03 00$' \
  -- tlx8 send --serial VR-REMOTE 02 48 49 03 00

# Detached while tlx8 listen waits for a frame: device gone.
tlx8 listen --serial VR-REMOTE >"$RIG_RUN/remote.out" 2>&1 &
listener=$!
usleep 300000
start=$(now_ms)
check "usbip detach" 0 'Port 0 is now detached' -- usbip detach -p 0
wait "$listener"
status=$?
sed 's/^/    /' "$RIG_RUN/remote.out"
if [ "$status" -eq 12 ] && grep -q 'was unplugged while listening (TLX8_ERR_NO_DEVICE)' "$RIG_RUN/remote.out"; then
  case_line "usbip detach under a waiting read: device gone" PASS "$(($(now_ms) - start))" "exit $status"
else
  case_line "usbip detach under a waiting read: device gone" FAIL "$(($(now_ms) - start))" "exit $status"
  CHECKS_FAILED=1
fi
usbip unbind -b "$busid" >/dev/null 2>&1
kill "$(pidof usbipd)" 2>/dev/null
vr_stop
exit "$CHECKS_FAILED"

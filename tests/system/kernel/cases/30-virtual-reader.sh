# tlx8-virtual itself: its errors and its commands.
. /rig/case-lib.sh

check "tlx8-virtual: no uhid" 1 '^tlx8-virtual: /dev/no-uhid is missing: load the kernel.s uhid module \(sudo modprobe uhid\)$' \
  -- tlx8-virtual --uhid /dev/no-uhid VR-X
check "tlx8-virtual: no permission" 1 '^tlx8-virtual: no permission to open /dev/uhid: run tlx8-virtual as root' \
  -- su -s /bin/sh nobody -c 'tlx8-virtual VR-X'
check "tlx8-virtual: bad reader" 2 "^tlx8-virtual: reader 'VR-X,colour=red': unknown 'colour'" \
  -- tlx8-virtual 'VR-X,colour=red'

check "tlx8-virtual: two readers of one serial number" 2 '^tlx8-virtual: two readers with the serial number VR-X$' \
  -- tlx8-virtual VR-X 'VR-X,pid=0009'

vr_start --verbose 'VR-C1' || exit 1
vr_command 'add VR-C2,pid=0009' '^plugged VR-C2 /dev/hidraw[0-9]+$' || exit 1
vr_command 'list' '^reader VR-C2 plugged /dev/hidraw[0-9]+ VR-C2,product=.*,pid=0009,vid=23e7,loopback$' || exit 1
vr_command 'unplug VR-C1' '^unplugged VR-C1$' || exit 1
vr_command 'plug VR-C1' '^plugged VR-C1 ' || exit 1
# Bad commands: one error line each, and the commands after them still count.
printf 'frobnicate\nunplug VR-NONE\nplug VR-C1\n' >&3
vr_command 'list' '^reader VR-C2 ' || exit 1
check "tlx8-virtual: bad commands are one-line errors" 0 '^3$' -- grep -cE \
  "^tlx8-virtual: (unknown command 'frobnicate' .*|no reader VR-NONE \(readers: VR-C1 VR-C2\)|reader VR-C1 is plugged in already)$" \
  "$RIG_RUN/vr.err"
# A second reader with a serial number in use is refused by add as well; the first stays.
printf 'add VR-C1,pid=0009\n' >&3
vr_command 'list' '^reader VR-C2 ' || exit 1
check "tlx8-virtual: add refuses a serial number in use" 0 '^1$' -- \
  grep -c '^tlx8-virtual: there is a reader VR-C1 already$' "$RIG_RUN/vr.err"
# Each unplug closes its uhid descriptor: as many open after five unplugs and plugs as before.
fds_before=$(ls "/proc/$VR_PID/fd" | wc -l)
for cycle in 1 2 3 4 5; do
  vr_command 'unplug VR-C1' '^unplugged VR-C1$' || exit 1
  vr_command 'plug VR-C1' '^plugged VR-C1 ' || exit 1
done
check "tlx8-virtual: no descriptor kept per unplug ($fds_before open)" 0 "^$fds_before\$" -- \
  sh -c "ls /proc/$VR_PID/fd | wc -l"
check "tlx8-virtual: add, list, unplug, plug" 0 '^0 +VR-C1 ' '^1 +VR-C2 ' -- tlx8 list
tlx8 send --serial VR-C2 02 41 03 00 >/dev/null
vr_command 'list' '^reader VR-C2 ' || exit 1
check "tlx8-virtual --verbose: a host's open, report and close" 0 '^opened VR-C2$' '^output VR-C2 02 41 03$' \
  '^input VR-C2 02 41 03$' '^closed VR-C2$' -- cat "$RIG_RUN/vr.out"
vr_stop
check "tlx8-virtual: quit unplugs" 12 'no reader found' -- tlx8 list

exit "$CHECKS_FAILED"

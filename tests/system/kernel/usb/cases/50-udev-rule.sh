# The project's udev rule, applied by Debian's udevadm to the hidraw nodes
# of USB readers: a reader of ours gets the uaccess tag, the group plugdev
# and mode 0660; another vendor's device keeps root's 0600. Then a member of
# plugdev (kiosk, a system account with no seat) opens the reader and a
# user outside it (nobody) is denied.
. /rig/case-lib.sh

vr_start 'VR-UDEV' 'OTHER-VENDOR,vid=1234' || exit 1
ours=$(sed -n 's|^plugged VR-UDEV /dev/||p' "$RIG_RUN/vr.out")
other=$(sed -n 's|^plugged OTHER-VENDOR /dev/||p' "$RIG_RUN/vr.out")

check "udevadm test on a reader: the rule applied" 0 \
  "^Reading rules file: /etc/udev/rules.d/70-korvo-tlx8.rules$" \
  "^$ours: /etc/udev/rules.d/70-korvo-tlx8.rules:[0-9]+ GROUP 46$" "^$ours: /etc/udev/rules.d/70-korvo-tlx8.rules:[0-9]+ MODE 0660$" \
  "^$ours: Setting permissions /dev/$ours, uid=0, gid=46, mode=0660$" '^TAGS=:uaccess:$' \
  -- udevadm test "/sys/class/hidraw/$ours"
check "udevadm test on another vendor's device: not applied" 0 \
  "^$other: Preserve permissions of /dev/$other, uid=0, gid=0, mode=0600$" '^the rule did nothing$' \
  -- sh -c "udevadm test /sys/class/hidraw/$other >$RIG_RUN/udev.out 2>&1; cat $RIG_RUN/udev.out
          grep -Eq '70-korvo-tlx8.rules:[0-9]+|uaccess' $RIG_RUN/udev.out || echo the rule did nothing"
check "the nodes: plugdev 0660 and root 0600" 0 "^crw-rw---- +1 root +plugdev .* /dev/$ours$" \
  "^crw------- +1 root +root .* /dev/$other$" -- ls -l "/dev/$ours" "/dev/$other"

check "a member of plugdev opens the reader" 0 '^Reply, 5 bytes: 02 48 49 03 00$' \
  -- su -s /bin/sh kiosk -c 'tlx8 send --serial VR-UDEV 02 48 49 03 00'
check "a user outside plugdev is denied" 14 '\(TLX8_ERR_ACCESS_DENIED\)$' '^tlx8: hint: .*udev rule' \
  -- su -s /bin/sh nobody -c 'tlx8 send --serial VR-UDEV 01'
vr_stop
exit "$CHECKS_FAILED"

# The Windows stack on virtual readers: tlx8.exe and the library's cases,
# with this build's KorvoTLX8.dll and KorvoUsbHid.dll, under Wine, whose HID
# bus reads the guest's hidraw nodes. Wine and the Windows programs come
# from the host's root file system, shared read-only and made writable here
# with an overlay on tmpfs.
. /rig/case-lib.sh
. /rig/wine-rig.conf

host=/host/root
mkdir -p /host/shared /host/changes "$host"
mount -t 9p -o trans=virtio,version=9p2000.L,ro,msize=262144,cache=loose hostroot /host/shared &&
  mount -t tmpfs -o mode=755 changes /host/changes &&
  mkdir /host/changes/upper /host/changes/work &&
  mount -t overlay -o lowerdir=/host/shared,upperdir=/host/changes/upper,workdir=/host/changes/work overlay "$host" &&
  mount -t devtmpfs dev "$host/dev" && mount -t proc proc "$host/proc" && mount -t sysfs sys "$host/sys" || {
  case_line "the host's root file system in the guest" FAIL 0 "a mount failed"
  exit 1
}
# The host's own Wine servers are no servers here.
rm -rf "$host"/tmp/.wine-*

# Wine runs as the owner of the prefix, as it must; the readers' nodes are
# opened to it as the project's udev rule would.
owner=$(stat -c %u:%g "$host$wine_prefix")
wine_run() {
  chroot "$host" /usr/bin/setpriv --reuid="${owner%:*}" --regid="${owner#*:}" --clear-groups \
    /usr/bin/env -i PATH=/usr/bin:/bin HOME=/tmp WINEPREFIX="$wine_prefix" WINEARCH="$wine_arch" WINEDEBUG=-all \
    WINEDLLOVERRIDES='mscoree,mshtml=;winemenubuilder.exe=d' "$@"
}

# Wine's HID bus lists the hidraw devices when it starts, and with no udevd
# hears of none plugged in later: the readers come first.
vr_start 'VR-W1,product=Korvo TLX-8 Wine One' 'VR-W2,silent,product=Korvo TLX-8 Wine Two' || exit 1
chmod a+rw /dev/hidraw*
# One server for all the programs. Wine's start (its services, the HID bus
# among them, each a process of its own) is a line of its own, so that the
# lines after it show the programs' own time.
wine_run wineserver --persistent
check "Wine starts (wineboot)" 0 -- wine_run "$wine" wineboot

check "tlx8.exe list" 0 '^INDEX +SERIAL NUMBER +PRODUCT +PORT +TYPE' \
  '^0 +VR-W1 +Korvo TLX-8 Wine One +USB-HID +3 ' '^1 +VR-W2 +Korvo TLX-8 Wine Two +USB-HID +3 ' \
  -- wine_run "$wine" "$windows_bin/tlx8.exe" list
check "tlx8.exe send (loopback)" 0 '^Sent 5 bytes to reader 0: 02 48 49 03 00' '^Reply, 5 bytes: 02 48 49 03 00' \
  -- wine_run "$wine" "$windows_bin/tlx8.exe" send --serial VR-W1 02 48 49 03 00
# Its time is mostly Wine's start of a program; the read's own timing is
# checked by WindowsStack.SilentReaderTimesOut below.
check "tlx8.exe send (silent reader)" 20 'TLX8_ERR_TIMEOUT' \
  -- wine_run "$wine" "$windows_bin/tlx8.exe" send --serial VR-W2 --timeout 300 01

# The library's cases print their own lines; Windows line ends are cut.
wine_run "$wine" "$windows_bin/wine_library_cases.exe" --gtest_brief=1 >"$RIG_RUN/wine-cases.out" 2>&1
status=$?
tr -d '\r' <"$RIG_RUN/wine-cases.out"

vr_stop
[ "$status" -eq 0 ] && exit "$CHECKS_FAILED"
exit "$status"

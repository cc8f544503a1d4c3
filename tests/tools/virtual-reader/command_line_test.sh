#!/bin/sh
# tlx8-virtual's refusals of its command line and of a missing uhid: each one
# line on standard error, with the exit code it documents.
#   command_line_test.sh TLX8_VIRTUAL [EMULATOR...]
# A cross build names its emulator and the emulator's options after the
# program (words without spaces), to run it through them.
set -u
program=$1
shift
launcher="$*"
failures=0

# expect EXIT PATTERN ARGUMENTS...
expect() {
  expected=$1 pattern=$2
  shift 2
  # shellcheck disable=SC2086
  err=$($launcher "$program" "$@" 2>&1 >/dev/null)
  status=$?
  lines=$(printf '%s\n' "$err" | wc -l)
  if [ "$status" -ne "$expected" ] || [ "$lines" -ne 1 ] || ! printf '%s' "$err" | grep -Eq -- "$pattern"; then
    echo "FAILED: tlx8-virtual $*: exit $status (not $expected), said: $err"
    failures=$((failures + 1))
  fi
}

expect 2 "^tlx8-virtual: reader 'VR-1,colour=red': unknown 'colour'" 'VR-1,colour=red'
# Bytes are pairs of hex digits and ids at most four, as for the simulated readers.
expect 2 "^tlx8-virtual: reader 'VR-1,card=0x02': card=: '0x02' is not hex: bytes are pairs of hex digits, without 0x$" \
  'VR-1,card=0x02'
expect 2 "^tlx8-virtual: reader 'VR-1,card=0 24': card=: '0' has an odd number of hex digits" 'VR-1,card=0 24'
expect 2 "^tlx8-virtual: reader 'VR-1,pid=00008': pid=: '00008' is not a 16-bit id in hex" 'VR-1,pid=00008'
expect 2 '^tlx8-virtual: two readers with the serial number VR-1$' VR-1 VR-1
expect 2 '^tlx8-virtual: .*--bogus' --bogus
expect 1 '^tlx8-virtual: /nonexistent/uhid is missing: load the kernel.s uhid module \(sudo modprobe uhid\)$' \
  --uhid /nonexistent/uhid VR-1
# Files that open but are not uhid are said at once, by name (a regular file,
# a character device of another driver).
plain=$(mktemp)
expect 1 "^tlx8-virtual: $plain is not uhid " --uhid "$plain" VR-1
rm -f "$plain"
expect 1 '^tlx8-virtual: /dev/null is not uhid ' --uhid /dev/null VR-1
# Control characters of a word reach the error line only escaped.
esc=$(printf '\033')
expect 2 '^tlx8-virtual: .*--bo\\x1b\[2Jgus' "--bo${esc}[2Jgus"
expect 1 '^tlx8-virtual: /nonexistent/u\\x1b\[31mhid is missing' --uhid "/nonexistent/u${esc}[31mhid" VR-1
# shellcheck disable=SC2086
if $launcher "$program" "--bo${esc}[2Jgus" 2>&1 | grep -q "$esc"; then
  echo "FAILED: a raw ESC reached the error line"
  failures=$((failures + 1))
fi
# shellcheck disable=SC2086
$launcher "$program" --help | grep -q 'unplug SERIAL' || { echo "FAILED: --help names the commands"; failures=$((failures + 1)); }

[ "$failures" -eq 0 ] && echo "all passed"
exit "$failures"

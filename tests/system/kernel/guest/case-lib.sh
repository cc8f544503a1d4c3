# Shell helpers for the guest's case scripts (sourced).
#
# A case script checks a few things, prints one line per check for the
# rig's table with case_line (or check), and ends with a nonzero status when
# any of them failed.

# Files of the cases; every failed line is also noted in RIG_FAILURES, for
# init's verdict.
RIG_RUN=/rig/run
mkdir -p "$RIG_RUN"
RIG_FAILURES=$RIG_RUN/failures
export TLX8_LIBRARY=/rig/lib/libKorvoTLX8.so.1 TLX8_VIRTUAL=/rig/bin/tlx8-virtual

# Milliseconds since boot (to 10 ms).
now_ms() {
  read -r up _ </proc/uptime
  echo $((${up%.*} * 1000 + 1${up#*.} * 10 - 1000))
}

# case_line NAME PASS|FAIL MS [DETAIL]
case_line() {
  echo "TLX8-CASE|$1|$2|$3|${4:-}"
  [ "$2" = PASS ] || echo "$1" >>"$RIG_FAILURES"
}

# check NAME EXIT PATTERN... -- COMMAND...: runs COMMAND, which must exit
# with EXIT and print, on standard output and error together, a line that
# matches each extended regular expression PATTERN.
check() {
  name=$1 expected=$2
  shift 2
  patterns=""
  while [ $# -gt 0 ] && [ "$1" != -- ]; do
    patterns="$patterns$1
"
    shift
  done
  [ $# -gt 0 ] && shift
  start=$(now_ms)
  "$@" >"$RIG_RUN/check.out" 2>&1
  status=$?
  ms=$(($(now_ms) - start))
  sed 's/^/    /' "$RIG_RUN/check.out"
  missing=""
  printf '%s' "$patterns" >"$RIG_RUN/check.patterns"
  while IFS= read -r pattern; do
    grep -Eq -- "$pattern" "$RIG_RUN/check.out" || missing="$missing $pattern"
  done <"$RIG_RUN/check.patterns"
  if [ "$status" -ne "$expected" ]; then
    case_line "$name" FAIL "$ms" "exit $status, not $expected"
    CHECKS_FAILED=1
  elif [ -n "$missing" ]; then
    case_line "$name" FAIL "$ms" "no line matches:$missing"
    CHECKS_FAILED=1
  else
    case_line "$name" PASS "$ms" "exit $status"
  fi
}
CHECKS_FAILED=0

# A tlx8-virtual in the background, steered through a fifo, with the
# options in TLX8_VIRTUAL_ARGS (--usb in the USB boot).
# vr_start READER...: starts it and waits until it is ready.
vr_start() {
  rm -f "$RIG_RUN/vr.in" "$RIG_RUN/vr.out" "$RIG_RUN/vr.err"
  mkfifo "$RIG_RUN/vr.in"
  # shellcheck disable=SC2086 # the options are split at spaces
  tlx8-virtual ${TLX8_VIRTUAL_ARGS:-} "$@" <"$RIG_RUN/vr.in" >"$RIG_RUN/vr.out" 2>"$RIG_RUN/vr.err" &
  VR_PID=$!
  exec 3>"$RIG_RUN/vr.in"
  vr_wait_line 0 '^ready$'
}

# vr_wait_line SKIP PATTERN: waits until a line after the first SKIP lines
# of its output matches PATTERN.
vr_wait_line() {
  tries=0
  until tail -n +$(($1 + 1)) "$RIG_RUN/vr.out" | grep -Eq -- "$2"; do
    tries=$((tries + 1))
    if [ "$tries" -gt 1000 ] || ! kill -0 "$VR_PID" 2>/dev/null; then
      echo "tlx8-virtual did not say: $2"
      return 1
    fi
    usleep 10000
  done
}

# vr_command COMMAND PATTERN: sends a command and waits for its line.
vr_command() {
  lines=$(wc -l <"$RIG_RUN/vr.out")
  echo "$1" >&3
  vr_wait_line "$lines" "$2"
}

# vr_stop: quits it and shows what it said.
vr_stop() {
  echo quit >&3
  exec 3>&-
  wait "$VR_PID"
  sed 's/^/    tlx8-virtual: /' "$RIG_RUN/vr.out"
  sed 's/^/    /' "$RIG_RUN/vr.err"
}

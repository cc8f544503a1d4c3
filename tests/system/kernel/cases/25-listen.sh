# tlx8 listen on readers that present a card: --count, each frame printed
# as it arrives, and an unplug while it listens.
. /rig/case-lib.sh

vr_start 'VR-L1,card=02 43 41 52 44 03 00,every=100' 'VR-L2,card=02 43 41 52 44 03 00,every=400' || exit 1
frame_line='^Frame [0-9]+, 7 bytes: 02 43 41 52 44 03 00  \|\.CARD\.\.\|$'
listen_out=$RIG_RUN/listen.out
failed=0

# verdict NAME MS DETAIL true|false: a table line, PASS or FAIL.
verdict() {
  if "$4"; then
    case_line "$1" PASS "$2" "$3"
  else
    case_line "$1" FAIL "$2" "$3"
    failed=1
  fi
}

# Three frames, numbered, and then the end: exit 0, nothing more.
start=$(now_ms)
tlx8 listen --serial VR-L1 --count 3 >"$listen_out" 2>&1
status=$?
ms=$(($(now_ms) - start))
sed 's/^/    /' "$listen_out"
frames=$(grep -Ec "$frame_line" "$listen_out")
lines=$(wc -l <"$listen_out")
ok=false
[ "$status" -eq 0 ] && [ "$frames" -eq 3 ] && [ "$lines" -eq 3 ] &&
  grep -q '^Frame 1, ' "$listen_out" && grep -q '^Frame 3, ' "$listen_out" && ok=true
verdict "tlx8 listen --count 3" "$ms" "exit $status, $frames frames in $lines lines" "$ok"

# A listener with no end, in the background: each frame is in its output
# while it still listens, one interval after the one before.
# listened PATTERN: waits up to 5 s for a line of its output to match.
listened() {
  tries=0
  until grep -Eq -- "$1" "$listen_out"; do
    tries=$((tries + 1))
    [ "$tries" -le 500 ] && kill -0 "$listener" 2>/dev/null || return 1
    usleep 10000
  done
}
start=$(now_ms)
tlx8 listen --serial VR-L2 >"$listen_out" 2>&1 &
listener=$!
# Should the unplug go unseen, the listener does not outlive the case.
(sleep 20; kill "$listener" 2>/dev/null) &
watchdog=$!
if listened '^Frame 1, ' && first=$(now_ms) && listened '^Frame 2, '; then
  gap=$(($(now_ms) - first))
  ok=false
  [ "$gap" -ge 200 ] && ok=true
  verdict "tlx8 listen prints each frame as it arrives" "$(($(now_ms) - start))" \
    "every 400 ms: frame 2 printed $gap ms after frame 1" "$ok"
else
  verdict "tlx8 listen prints each frame as it arrives" "$(($(now_ms) - start))" \
    "printed: $(tr '\n' ' ' <"$listen_out")" false
fi

# Unplugged while it listens: a clear message and the no-device exit code.
unplugged=$(now_ms)
vr_command 'unplug VR-L2' '^unplugged VR-L2$' || failed=1
wait "$listener"
status=$?
kill "$watchdog" 2>/dev/null
sed 's/^/    /' "$listen_out"
ok=false
[ "$status" -eq 12 ] &&
  grep -Eq '^tlx8: reader 1 was unplugged while listening \(TLX8_ERR_NO_DEVICE\)$' "$listen_out" && ok=true
verdict "tlx8 listen on an unplug" "$(($(now_ms) - unplugged))" "exit $status" "$ok"

vr_stop
exit "$failed"

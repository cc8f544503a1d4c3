# A card reader that sends a numbered frame every millisecond for 10 s:
# tlx8 listen --count receives every one, in order, none lost.
. /rig/case-lib.sh

vr_start 'VR-STREAM,card=02 43 41 52 44 03 00,every=1,numbered' || exit 1
start=$(now_ms)
frame_stream_check -- tlx8 listen --serial VR-STREAM --count 10000 >"$RIG_RUN/stream.out" 2>&1
status=$?
ms=$(($(now_ms) - start))
sed 's/^/    /' "$RIG_RUN/stream.out"
if [ "$status" -eq 0 ]; then verdict=PASS; else verdict=FAIL; fi
case_line "tlx8 listen --count 10000: a frame every 1 ms" "$verdict" "$ms" "$(tail -n 1 "$RIG_RUN/stream.out")"
vr_stop
[ "$verdict" = PASS ]

# The benchmark: the library beside raw hidraw and raw hidapi on the same
# readers, and a waiting read's cost. Its figures go to the rig's benchmark
# table; the case fails only when the benchmark could not run, never on a
# figure. TLX8_BENCH_ROUNDS (from the kernel's command line) runs it longer.
. /rig/case-lib.sh
start=$(now_ms)
echo "bench: clocksource $(cat /sys/devices/system/clocksource/clocksource0/current_clocksource 2>/dev/null)"
kernel_bench "${TLX8_BENCH_ROUNDS:-1}" >"$RIG_RUN/bench.out" 2>&1
status=$?
cat "$RIG_RUN/bench.out"
ms=$(($(now_ms) - start))
if [ "$status" -eq 0 ]; then
  case_line "benchmark (figures in the benchmark table)" PASS "$ms" "$(grep -c '^TLX8-BENCH|' "$RIG_RUN/bench.out") rows"
else
  case_line "benchmark (figures in the benchmark table)" FAIL "$ms" "$(tail -n 1 "$RIG_RUN/bench.out")"
  exit 1
fi

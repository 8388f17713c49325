#!/bin/sh
# Start-up, memory and idle cost of the sorvo executable, as whole-process runs pinned to one core.
# Prints the median of RUNS runs (default 11) for each figure:
#   headless / screenshot / window: seconds from exec to exit after the first frame
#   window peak RSS: peak resident size (MB) of a window that ran 120 frames with the first scene loaded
#   window idle CPU: share of one core used by an idle window over IDLE_SECONDS (default 5), after
#   WARMUP seconds (default 8) of start-up and the opening spin
# The window figures need a display: run under xvfb-run -a (or with DISPLAY set).
# usage: bench/startup.sh [path/to/sorvo]
set -eu
SORVO=${1:-build/default/app/sorvo}
RUNS=${RUNS:-11}
IDLE_SECONDS=${IDLE_SECONDS:-5}
WARMUP=${WARMUP:-8}
CORE=${CORE:-0}
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# Peak resident size in MB of one pinned run of "$@".
peak_mb() {
    /usr/bin/time -f '%M' -o "$TMP/t" taskset -c "$CORE" "$@" >/dev/null 2>&1 || true
    tail -n 1 "$TMP/t" | awk '{ printf "%.1f\n", $1 / 1024 }'
}
# Wall clock in milliseconds with sub-millisecond resolution (time(1) rounds to 10 ms).
millis() {
    start=$(date +%s%N)
    taskset -c "$CORE" "$@" >/dev/null 2>&1 || true
    end=$(date +%s%N)
    echo $(((end - start) / 1000))  | awk '{ printf "%.1f\n", $1 / 1000 }'
}
run_median() {
    label=$1
    shift
    i=0
    : >"$TMP/v"
    while [ $i -lt "$RUNS" ]; do
        millis "$@" >>"$TMP/v"
        i=$((i + 1))
    done
    printf '%-28s %8s ms (median of %d)\n' "$label" "$(median <"$TMP/v")" "$RUNS"
}

DATA="$TMP/data"
mkdir -p "$DATA"
run_median "headless first frame" "$SORVO" --headless --scene FruitParty --frames 1 --data-dir "$DATA"
run_median "screenshot first frame" "$SORVO" --screenshot "$TMP/s.png" --frames 1 --data-dir "$DATA"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    run_median "window first frame" "$SORVO" --frames 1 --data-dir "$DATA"
    : >"$TMP/v"
    i=0
    while [ $i -lt 5 ]; do
        peak_mb "$SORVO" --frames 120 --data-dir "$DATA" >>"$TMP/v"
        i=$((i + 1))
    done
    printf '%-28s %8s MB (median of 5)\n' "window peak RSS" "$(median <"$TMP/v")"
    : >"$TMP/v"
    i=0
    while [ $i -lt 3 ]; do
        # CPU ticks of the process between WARMUP seconds (start-up and the opening spin) and
        # WARMUP + IDLE_SECONDS.
        taskset -c "$CORE" "$SORVO" --data-dir "$DATA" >/dev/null 2>&1 &
        pid=$!
        sleep "$WARMUP"
        t0=$(awk '{ print $14 + $15 }' "/proc/$pid/stat")
        sleep "$IDLE_SECONDS"
        t1=$(awk '{ print $14 + $15 }' "/proc/$pid/stat")
        kill -INT "$pid"
        wait "$pid" || true
        echo "$t0 $t1 $(getconf CLK_TCK) $IDLE_SECONDS" |
            awk '{ printf "%.1f\n", 100 * ($2 - $1) / $3 / $4 }' >>"$TMP/v"
        i=$((i + 1))
    done
    printf '%-28s %8s %% of a core (median of 3, %s s after %s s)\n' "window idle CPU" \
        "$(median <"$TMP/v")" "$IDLE_SECONDS" "$WARMUP"
else
    echo "window figures skipped: no display (run under xvfb-run -a)"
fi

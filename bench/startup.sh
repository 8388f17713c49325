#!/bin/sh
# Start-up, memory and idle cost of the sorvo executable, as whole-process runs pinned to one core.
# Given several executables (say, before and after a change), runs them in turn for every sample
# so that a busy machine weighs on each alike. Prints medians of RUNS runs (default 11):
#   headless / screenshot / window: from exec to exit after the first frame, wall clock and the
#     CPU time (user + system) the process used, which a busy machine inflates less
#   window peak RSS: peak resident size (MB) of a window that ran 120 frames
#   window idle CPU: share of one core used by an idle window over IDLE_SECONDS (default 20, five
#     turns of the lobby's 4-second banner carousel, so that the figure does not depend on where
#     the turns fall), after WARMUP seconds (default 8) of start-up
#   slot idle CPU: the same for a machine at rest (SLOT_SCENE, default FruitParty) over
#     SLOT_IDLE_SECONDS (default 30), where only the frame lamps move
# The window figures need a display: run under xvfb-run -a (or with DISPLAY set).
# usage: bench/startup.sh [path/to/sorvo ...]
set -eu
[ $# -gt 0 ] || set -- build/default/app/sorvo
RUNS=${RUNS:-11}
IDLE_SECONDS=${IDLE_SECONDS:-20}
SLOT_IDLE_SECONDS=${SLOT_IDLE_SECONDS:-30}
SLOT_SCENE=${SLOT_SCENE:-FruitParty}
WARMUP=${WARMUP:-8}
CORE=${CORE:-0}
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
DATA="$TMP/data"
mkdir -p "$DATA"

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
# The output of /usr/bin/time is its last line (a failing command adds one before it).
timed() {
    /usr/bin/time -f '%e %U %S %M' -o "$TMP/t" taskset -c "$CORE" "$@" >/dev/null 2>&1 || true
    tail -n 1 "$TMP/t"
}
# Wall clock in milliseconds with sub-millisecond resolution (time(1) rounds to 10 ms).
wall_ms() {
    start=$(date +%s%N)
    taskset -c "$CORE" "$@" >/dev/null 2>&1 || true
    end=$(date +%s%N)
    echo "$start $end" | awk '{ printf "%.1f\n", ($2 - $1) / 1e6 }'
}
# idle_percent EXE SECONDS [ARGS...]
idle_percent() {
    exe=$1
    seconds=$2
    shift 2
    taskset -c "$CORE" "$exe" --data-dir "$DATA" "$@" >/dev/null 2>&1 &
    pid=$!
    sleep "$WARMUP"
    t0=$(awk '{ print $14 + $15 }' "/proc/$pid/stat")
    sleep "$seconds"
    t1=$(awk '{ print $14 + $15 }' "/proc/$pid/stat")
    kill -TERM "$pid"  # SDL turns it into a quit; a background job ignores SIGINT
    wait "$pid" || true
    echo "$t0 $t1 $(getconf CLK_TCK) $seconds" | awk '{ printf "%.1f\n", 100 * ($2 - $1) / $3 / $4 }'
}

# start_up LABEL ARGS...: first-frame runs of every executable, in turn.
start_up() {
    label=$1
    shift
    n=0
    for exe in $EXES; do : >"$TMP/wall$n" >"$TMP/cpu$n"; n=$((n + 1)); done
    i=0
    while [ $i -lt "$RUNS" ]; do
        n=0
        for exe in $EXES; do
            wall_ms "$exe" "$@" >>"$TMP/wall$n"
            timed "$exe" "$@" | awk '{ printf "%.0f\n", 1000 * ($2 + $3) }' >>"$TMP/cpu$n"
            n=$((n + 1))
        done
        i=$((i + 1))
    done
    n=0
    for exe in $EXES; do
        printf '%-24s %-40s %8s ms wall %6s ms CPU\n' "$label" "$exe" "$(median <"$TMP/wall$n")" \
            "$(median <"$TMP/cpu$n")"
        n=$((n + 1))
    done
}

EXES="$*"
start_up "headless first frame" --headless --scene FruitParty --frames 1 --data-dir "$DATA"
start_up "screenshot first frame" --screenshot "$TMP/s.png" --frames 1 --data-dir "$DATA"
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    echo "window figures skipped: no display (run under xvfb-run -a)"
    exit 0
fi
start_up "window first frame" --frames 1 --data-dir "$DATA"
n=0
for exe in $EXES; do : >"$TMP/rss$n" >"$TMP/idle$n" >"$TMP/slot$n"; n=$((n + 1)); done
i=0
while [ $i -lt 5 ]; do
    n=0
    for exe in $EXES; do
        timed "$exe" --frames 120 --data-dir "$DATA" | awk '{ printf "%.1f\n", $4 / 1024 }' >>"$TMP/rss$n"
        n=$((n + 1))
    done
    i=$((i + 1))
done
i=0
while [ $i -lt 3 ]; do
    n=0
    for exe in $EXES; do
        idle_percent "$exe" "$IDLE_SECONDS" >>"$TMP/idle$n"
        idle_percent "$exe" "$SLOT_IDLE_SECONDS" --scene "$SLOT_SCENE" >>"$TMP/slot$n"
        n=$((n + 1))
    done
    i=$((i + 1))
done
n=0
for exe in $EXES; do
    printf '%-24s %-40s %8s MB (median of 5)\n' "window peak RSS" "$exe" "$(median <"$TMP/rss$n")"
    printf '%-24s %-40s %8s %% of a core (median of 3)\n' "window idle CPU" "$exe" \
        "$(median <"$TMP/idle$n")"
    printf '%-24s %-40s %8s %% of a core (median of 3)\n' "slot idle CPU" "$exe" \
        "$(median <"$TMP/slot$n")"
    n=$((n + 1))
done

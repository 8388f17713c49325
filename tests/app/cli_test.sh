#!/usr/bin/env bash
# Command-line behaviour of the sorvo executable that only a whole run shows: where a headless run
# keeps its settings, and what happens to the files it writes.
#   cli_test.sh CASE PATH_TO_SORVO
# Exits 0 when the case holds, 77 when this machine cannot run it, 1 otherwise.
set -u
case_name=$1
sorvo=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The player's own data folder, as the game would find it: nothing may appear in it.
export HOME=$work/home XDG_DATA_HOME=$work/home/.local/share
mkdir -p "$HOME"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Exits non-zero, names the file, says why.
expect_write_error() {
    local rc=$1 err=$2 file=$3
    [ "$rc" -ne 0 ] || fail "exit code 0 after a failed write to $file"
    grep -q "$file" "$err" || fail "the message does not name $file: $(cat "$err")"
    grep -qi "no space" "$err" || fail "the message does not say why: $(cat "$err")"
}

case $case_name in
log_spins_full_disk)
    "$sorvo" --headless --machine FruitParty --spins 20 --seed 7 --log-spins /dev/full \
        >"$work/out" 2>"$work/err"
    expect_write_error $? "$work/err" /dev/full
    ;;
record_full_disk)
    command -v xvfb-run >/dev/null || { echo "no xvfb-run"; exit 77; }
    xvfb-run -a "$sorvo" --record /dev/full --frames 30 >"$work/out" 2>"$work/err"
    rc=$?
    grep -q "no window\|cannot open a window" "$work/err" && { echo "no window here"; exit 77; }
    expect_write_error $rc "$work/err" /dev/full
    ;;
headless_seed_repeats)
    # Twice with the same seed: the same spins, ledger and log, although the first run's level
    # progress and balance would carry over into a stored state.
    for run in 1 2; do
        "$sorvo" --headless --machine FruitParty --spins 40 --seed 11 --coins 500 \
            --log-spins "$work/spins$run.txt" >"$work/out$run" 2>"$work/err$run" ||
            fail "run $run: exit $? ($(cat "$work/err$run"))"
    done
    cmp -s "$work/spins1.txt" "$work/spins2.txt" || fail "the same seed logged different spins"
    cmp -s "$work/out1" "$work/out2" || fail "the same seed printed different summaries"
    [ -z "$(ls -A "$HOME")" ] || fail "the run wrote into the player's folder: $(find "$HOME")"
    # With a data folder the run keeps its settings there.
    "$sorvo" --headless --machine FruitParty --spins 2 --seed 11 --data-dir "$work/data" \
        >/dev/null 2>&1 || fail "run with --data-dir failed"
    [ -n "$(ls -A "$work/data")" ] || fail "nothing was stored in --data-dir"
    ;;
killed_run_keeps_whole_lines)
    # A run killed mid-way holds one whole line for every spin it finished.
    "$sorvo" --headless --machine FruitParty --spins 10000000 --seed 3 --coins 2000000000 \
        --log-spins "$work/spins.txt" >/dev/null 2>&1 &
    pid=$!
    for _ in $(seq 100); do
        [ "$(wc -l <"$work/spins.txt" 2>/dev/null || echo 0)" -ge 50 ] && break
        sleep 0.1
    done
    kill -9 $pid
    wait $pid 2>/dev/null
    lines=$(wc -l <"$work/spins.txt")
    [ "$lines" -ge 50 ] || fail "only $lines lines after the wait"
    [ -z "$(tail -c 1 "$work/spins.txt")" ] || fail "the log ends in the middle of a line"
    last=$(tail -n 1 "$work/spins.txt" | cut -d' ' -f2)
    [ "$last" = "$lines" ] || fail "the last line is spin $last of $lines lines"
    ;;
*)
    fail "unknown case $case_name"
    ;;
esac
echo "ok: $case_name"

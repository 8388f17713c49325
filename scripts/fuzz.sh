#!/usr/bin/env bash
# Fuzzes one content reader for a given time. Usage: scripts/fuzz.sh scene|machine SECONDS [JOBS]
#   scene    scene and prefab files: parsed, built, woken and run for a few frames
#   machine  machine files: built, checked, started and spun once at 0.1 s frames
# Needs clang (libFuzzer). The corpus grows in build/fuzz/corpus/TARGET, seeded with the shipped
# content; a finding is written to build/fuzz/findings/TARGET and ends the run with a failure.
set -euo pipefail
cd "$(dirname "$0")/.."
target="${1:-}"
seconds="${2:-}"
jobs="${3:-1}"
case "$target" in
  scene) seeds=(content/scenes content/prefabs) ;;
  machine) seeds=(content/machines) ;;
  *) echo "usage: scripts/fuzz.sh scene|machine SECONDS [JOBS]" >&2; exit 2 ;;
esac
if ! [[ "$seconds" =~ ^[0-9]+$ ]]; then
  echo "usage: scripts/fuzz.sh scene|machine SECONDS [JOBS]" >&2
  exit 2
fi
if ! command -v clang++ >/dev/null; then
  echo "fuzz.sh: clang++ is needed (Debian package clang)" >&2
  exit 2
fi
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target "sorvo_fuzz_$target" -j "${SORVO_BUILD_JOBS:-6}"
corpus="build/fuzz/corpus/$target"
findings="build/fuzz/findings/$target"
mkdir -p "$corpus" "$findings"
for dir in "${seeds[@]}"; do cp -n "$dir"/*.json "$corpus"/ 2>/dev/null || true; done
args=(-max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -max_len=65536
      -artifact_prefix="$findings/" -print_final_stats=1)
if [ "$jobs" -gt 1 ]; then args+=(-jobs="$jobs" -workers="$jobs"); fi
"build/fuzz/fuzz/sorvo_fuzz_$target" "${args[@]}" "$corpus"

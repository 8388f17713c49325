#!/usr/bin/env bash
# Builds and runs every test. Usage: scripts/test.sh [default|debug|asan]
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
bash scripts/setup.sh
# The folder tables of engine/ and game/ (a fraction of a second).
python3 scripts/check_includes.py
extra=()
# CI treats warnings as errors.
if [ "${CI:-}" = "true" ]; then extra+=(-DSORVO_WERROR=ON); fi
cmake --preset "$preset" "${extra[@]}" >/dev/null
cmake --build --preset "$preset"
# As many test processes as cores: sanitizer builds of the long tests must not starve on small machines.
ctest --preset "$preset" -j "$(nproc)"

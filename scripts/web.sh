#!/usr/bin/env bash
# The browser build: bakes the content with the desktop tools, builds with Debian's emscripten into
# build/web/site and serves it on localhost.
#   scripts/web.sh [PORT]          build, then serve (PORT 8080 unless given; 0 picks a free one)
#   scripts/web.sh --build-only    build only
#   scripts/web.sh --test [DIR]    build, then check the server's caching and run the phone test in
#                                  headless chromium; its screenshots and timings go to DIR
#                                  (build/web/test unless given)
set -euo pipefail
cd "$(dirname "$0")/.."
mode=serve
port=8080
out=build/web/test
case "${1:-}" in
  --build-only) mode=build ;;
  --test) mode=test; out="${2:-$out}" ;;
  "") ;;
  *) port="$1" ;;
esac

bash scripts/setup.sh --web
extra=()
if [ "${CI:-}" = "true" ]; then extra+=(-DSORVO_WERROR=ON); fi
# The desktop build's tools bake the content the browser build packages.
cmake --preset default "${extra[@]}" >/dev/null
cmake --build --preset default --target sorvo-bake sorvo-synth
# Debian's emscripten runs its JavaScript tools on Debian's node modules.
export NODE_PATH=/usr/share/nodejs
cmake --preset web "${extra[@]}" >/dev/null
cmake --build --preset web

case "$mode" in
  build) echo "web: build/web/site is ready" ;;
  test) node tests/web/serve_test.mjs && node tests/web/phone_test.mjs build/web/site "$out" ;;
  serve) exec node scripts/web_serve.mjs build/web/site "$port" ;;
esac

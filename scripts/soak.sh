#!/usr/bin/env bash
# A long endless run under AddressSanitizer: the autoplayer plays FRAMES headless frames
# (default 100000) of the endless run, owning revivals enough to keep going; any sanitizer
# report fails it. The resident memory
# is sampled every few seconds so a climb shows.
#   bash scripts/soak.sh [FRAMES]
# Under ASan the resident memory climbs by itself: freed memory waits in its quarantine (256 MB
# unless told otherwise) and it keeps every distinct allocation's call stack (about 50 MB after
# 400,000 frames). To see the game's own memory, run with SOAK_MEMORY=1: no quarantine and no
# stacks, so a climb that remains is the game's (it stays flat, at about 77 MB).
set -euo pipefail
cd "$(dirname "$0")/.."
frames=${1:-100000}
BUILD_DIR=${BUILD_DIR:-build-asan}
BUILD_DIR=$BUILD_DIR bash scripts/build.sh -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DZUMBORA_SANITIZE=ON -DZUMBORA_BUILD_BENCH=OFF > /dev/null
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
[ "${SOAK_MEMORY:-0}" = 1 ] && ASAN_OPTIONS=$ASAN_OPTIONS:quarantine_size_mb=0:malloc_context_size=0
log=$(mktemp)
start=$(date +%s)
"$BUILD_DIR/zumbora" --headless --no-save --endless --autoplay --debug-stock Reborn:99 --frames "$frames" > "$log" 2>&1 &
pid=$!
while kill -0 "$pid" 2>/dev/null; do
  rss=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status" 2>/dev/null || true)
  [ -n "$rss" ] && echo "soak: $(( $(date +%s) - start ))s rss ${rss} kB"
  sleep 10
done
rc=0
wait "$pid" || rc=$?
grep -E "^run:|headless:|ERROR: AddressSanitizer|runtime error|LeakSanitizer" "$log" || true
echo "soak: $frames frames, exit $rc, $(( $(date +%s) - start ))s"
rm -f "$log"
exit "$rc"

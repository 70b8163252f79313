#!/usr/bin/env bash
# Long fuzzing runs, outside CI: every libFuzzer target (or those named) for SECONDS
# each, JOBS at a time, at the lowest priority. Corpora grow in $FUZZ_OUT/<target>/corpus
# (seeded from the assets); crashes, hangs and blow-ups are kept as files in
# $FUZZ_OUT/<target>/ and listed at the end, with each target's last figures.
#   bash scripts/fuzz.sh [SECONDS (default 1800)] [JOBS (default 4)] [target ...]
# FUZZ_OUT (default fuzz-out) can point outside the tree (corpora grow large);
# FUZZ_NO_BUILD=1 runs what build-asan holds. The runs use copies of the binaries, so
# rebuilding while they go on is safe.
set -euo pipefail
cd "$(dirname "$0")/.."
secs=${1:-1800}
jobs=${2:-4}
shift $(( $# > 2 ? 2 : $# ))
BUILD_DIR=${BUILD_DIR:-build-asan}
if [ -z "${FUZZ_NO_BUILD:-}" ]; then
  BUILD_DIR=$BUILD_DIR bash scripts/build.sh -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DZUMBORA_FUZZ=ON -DZUMBORA_BUILD_BENCH=OFF > /dev/null
fi
out=${FUZZ_OUT:-fuzz-out}
mkdir -p "$out/bin"
run_one() {
  local t=$1 seeds=$2 dir=$out/$1
  mkdir -p "$dir/corpus"
  cp "$BUILD_DIR/fuzz/fuzz_$t" "$out/bin/"
  nice -n 19 "$out/bin/fuzz_$t" -max_total_time="$secs" -timeout=20 -rss_limit_mb=2048 \
    -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 -artifact_prefix="$dir/" \
    "$dir/corpus" "$seeds" > "$dir/log" 2>&1 || true
}
while read -r t seeds; do
  if [ $# -gt 0 ] && [[ " $* " != *" $t "* ]]; then continue; fi
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n; done
  echo "fuzz: $t for ${secs}s"
  run_one "$t" "$seeds" &
done < "$BUILD_DIR/fuzz/targets.txt"
wait
for dir in "$out"/*/; do
  t=$(basename "$dir")
  [ "$t" = bin ] && continue
  last=$(grep -E '^#[0-9]+: cov:' "$dir/log" | tail -1 || true)
  found=$(find "$dir" -maxdepth 1 -type f \( -name 'crash-*' -o -name 'timeout-*' -o -name 'oom-*' -o -name 'leak-*' \) | wc -l)
  echo "$t: ${last:-no figures (see $dir/log)}; kept $found problem input(s)"
done

#!/usr/bin/env bash
# Plays the campaign's levels headless with the autoplayer and prints one line per level:
# whether it finished, how often the hero died, the bananas taken and the stars earned.
# Usage: scripts/levels.sh [FIRST [LAST]] (1 and 72 by default); SEED picks the draw of pieces.
# Each level runs on a fresh game kept in memory. Needs a build (scripts/build.sh) and jq.
set -euo pipefail
cd "$(dirname "$0")/.."
zumbora="${BUILD_DIR:-build}/zumbora"
first=${1:-1}
last=${2:-72}
seed=${SEED:-1}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf '%-6s %-16s %6s %8s %5s\n' level ended deaths bananas stars
failed=0
for level in $(seq "$first" "$last"); do
    summary=$("$zumbora" --headless --no-save --seed "$seed" --level "$level" --autoplay \
        --trace "$work/trace" --dump-state "$work/state.json" 2>/dev/null | grep '^run:' || true)
    ended=${summary##*ended: }
    [ -n "$summary" ] || ended="no run"
    # A death is a stretch of "Dead" in the trace; a finished run ends in one, the run-out.
    deaths=$(awk '$4 == "Dead" && prev != "Dead" { n++ } { prev = $4 } END { print n + 0 }' "$work/trace" 2>/dev/null || echo 0)
    [ "$ended" = finished ] && [ "$deaths" -gt 0 ] && deaths=$((deaths - 1))
    bananas=$(jq -r '.pagePlay.numCoin // 0' "$work/state.json" 2>/dev/null || echo 0)
    goals=$(jq -r '.pagePlay.numStarNow // 0' "$work/state.json" 2>/dev/null || echo 0)
    stars=0
    if [ "$ended" = finished ]; then stars=$((1 + goals)); [ "$stars" -gt 3 ] && stars=3; else failed=$((failed + 1)); fi
    printf '%-6s %-16s %6s %8s %5s\n' "$level" "$ended" "$deaths" "$bananas" "$stars"
done
exit $((failed > 0))

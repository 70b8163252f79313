#!/usr/bin/env bash
# Pictures of the hero mid-jump, gliding, swinging on a vine and dropping through a
# platform, from seeded headless runs of the autoplayer: screenshots/<moment>.png.
# A first run writes the hero's trace; the middle of the first stretch in each state is
# then shot by a second, identical run. Needs a build (scripts/build.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
zumbora="${BUILD_DIR:-build}/zumbora"
mkdir -p screenshots
trace=$(mktemp)
trap 'rm -f "$trace"' EXIT

# Frame in the middle of the first run of lines whose state is $1, or nothing.
middle_of() {
    awk -v want="$1" '$4 == want { if (!first) first = $1; last = $1; next }
                      first { exit } END { if (first) print int((first + last) / 2) }' "$trace"
}

# moment:state, looked for in chapter one's levels with a few seeds until one shows it.
for wanted in jump:Jump glide:Parachute swing:Jump+vine drop:Down; do
    moment=${wanted%%:*}
    state=${wanted#*:}
    shot=""
    for seed in 2 3 1; do
        for level in 3 4 5 6 7 8 9 10 11 12 1 2; do
            run=(--headless --no-save --seed "$seed" --level "$level" --autoplay)
            "$zumbora" "${run[@]}" --trace "$trace" >/dev/null 2>&1 || continue
            frame=$(middle_of "$state")
            if [ -n "$frame" ]; then
                "$zumbora" "${run[@]}" --screenshot "$frame:screenshots/$moment.png" >/dev/null 2>&1
                echo "screenshots/$moment.png: level $level, seed $seed, frame $frame"
                shot=yes
                break 2
            fi
        done
    done
    [ -n "$shot" ] || echo "no autoplay run showed the hero in $state; no screenshots/$moment.png"
done

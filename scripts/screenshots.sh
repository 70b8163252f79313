#!/usr/bin/env bash
# Pictures of the hero mid-jump, gliding, swinging on a vine and dropping through a
# platform, from seeded headless runs of the autoplayer: screenshots/<moment>.png.
# A first run writes the hero's trace; a frame of the first stretch in each state is then
# shot by a second, identical run. Needs a build (scripts/build.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
zumbora="${BUILD_DIR:-build}/zumbora"
mkdir -p screenshots
trace=$(mktemp)
trap 'rm -f "$trace"' EXIT

# Frame at share $2 of the first run of lines whose state matches the pattern $1, or nothing.
frame_in() {
    awk -v want="$1" -v at="$2" '$4 ~ want { if (!first) first = $1; last = $1; next }
                      first { exit } END { if (first) print int(first + (last - first) * at) }' "$trace"
}

# moment:share:state, looked for in chapter one's levels with a few seeds until one shows it.
# A drop is shot early, while the hero still falls through the platform.
for wanted in 'jump:0.5:^Jump$' 'glide:0.5:^Parachute$' 'swing:0.5:[+]vine$' 'drop:0.2:^Down$'; do
    moment=${wanted%%:*}
    rest=${wanted#*:}
    share=${rest%%:*}
    state=${rest#*:}
    shot=""
    for seed in 2 3 1; do
        for level in 3 4 5 6 7 8 9 10 11 12 1 2; do
            run=(--headless --no-save --seed "$seed" --level "$level" --autoplay)
            "$zumbora" "${run[@]}" --trace "$trace" >/dev/null 2>&1 || continue
            frame=$(frame_in "$state" "$share")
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

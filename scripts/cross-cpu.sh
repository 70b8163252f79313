#!/usr/bin/env bash
# Plays levels with the autoplayer on this machine's build, recording its input, then replays
# each recording on both builds (the host's and the arm64 one under qemu) and compares what
# they print and their traces frame by frame. A different ending or hero state on one CPU is
# a failure; a position that differs only in its last digits is reported, not failed.
# Usage: scripts/cross-cpu.sh [FIRST [LAST]] (levels 1 to 24 by default); SEED picks the draw.
# Needs both builds (scripts/arm64.sh makes them).
set -euo pipefail
cd "$(dirname "$0")/.."
host="${BUILD_DIR:-build}/zumbora"
arm="${ARM_BUILD_DIR:-build-arm64}/zumbora"
first=${1:-1}
last=${2:-24}
seed=${SEED:-1}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

summary() { grep '^run:' || echo "run: none"; }
failed=0 nearly=0
printf '%-6s %-8s %s\n' level result detail
for level in $(seq "$first" "$last"); do
    rec="$work/$level.rec"
    "$host" --headless --no-save --seed "$seed" --level "$level" --autoplay --record "$rec" >/dev/null 2>&1 || true
    a=$("$host" --headless --no-save --replay "$rec" --trace "$work/$level.host" 2>/dev/null | summary)
    b=$(qemu-aarch64 -L / "$arm" --headless --no-save --replay "$rec" --trace "$work/$level.arm" 2>/dev/null | summary)
    # First frame whose line differs, and whether any frame's hero state (4th field) differs.
    diff=$(awk 'NR == FNR { h[FNR] = $0; next }
        FNR in h && h[FNR] != $0 {
            split(h[FNR], p, " "); n = split($0, q, " ")
            if (!first) { first = q[1]; for (i = 2; i <= n; i++) if (p[i] != q[i]) { field = i; break } }
            lines++
            if (p[4] != q[4]) states++
            d = p[2] - q[2]; if (d < 0) d = -d; if (d > most) most = d
            d = p[3] - q[3]; if (d < 0) d = -d; if (d > most) most = d
        }
        END {
            names[2] = "x"; names[3] = "y"; names[4] = "state"
            if (lines) printf "%d %s %d %d %g", first, names[field], lines, states + 0, most
        }' "$work/$level.host" "$work/$level.arm")
    if [ "$a" != "$b" ]; then
        failed=$((failed + 1))
        printf '%-6s %-8s host "%s", arm64 "%s"\n' "$level" DIFFERS "$a" "$b"
    elif [ -n "$diff" ]; then
        read -r frame field lines states most <<<"$diff"
        if [ "$states" -gt 0 ]; then
            failed=$((failed + 1))
            printf '%-6s %-8s %s frames differ, %s in state; first at frame %s (%s)\n' "$level" STATE "$lines" "$states" "$frame" "$field"
        else
            nearly=$((nearly + 1))
            printf '%-6s %-8s %s; %s frames differ in position only (at most %s), first at frame %s (%s)\n' \
                "$level" same "$a" "$lines" "$most" "$frame" "$field"
        fi
    else
        printf '%-6s %-8s %s; traces identical\n' "$level" same "$a"
    fi
done
echo "cross-cpu: $((last - first + 1 - failed)) of $((last - first + 1)) levels the same on both CPUs ($nearly with last-digit position differences)"
[ $failed -eq 0 ]

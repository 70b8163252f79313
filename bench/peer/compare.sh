#!/bin/bash
# Side-by-side figures of Zumbora and SuperTux 0.6.3, measured the same way by presentwatch.so.
# Usage: bench/peer/compare.sh [REPS]   (from the repository root, after scripts/build.sh)
# Needs: apt-get install -y supertux xvfb. Runs are interleaved (ours, theirs, ours, ...), and
# medians of REPS runs (default 3) are printed per setup. See bench/peer/README.md.
set -euo pipefail
REPS=${1:-3}
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
OURS=${OURS:-$ROOT/build/zumbora}
WORK=$(mktemp -d /tmp/peer.XXXXXX)
trap 'kill $XVFB 2>/dev/null || true; rm -rf "$WORK"' EXIT
gcc -O2 -shared -fPIC $(sdl2-config --cflags) -o "$WORK/presentwatch.so" "$ROOT/bench/peer/presentwatch.c" -ldl
gcc -O2 $(sdl2-config --cflags) -o "$WORK/floor" "$ROOT/bench/peer/floor.c" $(sdl2-config --libs)
python3 "$ROOT/bench/peer/make_demo.py" "$WORK/run.dat" 60
LEVEL=/usr/share/games/supertux2/levels/world1/welcome_antarctica.stl
TUX="/usr/games/supertux2 --userdir $WORK/tux --renderer sdl -w -g 1280x720"
DISPLAYNUM=:${PEER_DISPLAY:-93}
Xvfb $DISPLAYNUM -screen 0 1280x720x24 >/dev/null 2>&1 & XVFB=$!
sleep 1

# run SETUP GAME ENV... -- COMMAND...: one measured run, its line appended to WORK/SETUP.GAME
run() {
    local setup=$1 game=$2; shift 2
    local envs=()
    while [ "$1" != "--" ]; do envs+=("$1"); shift; done
    shift
    env SDL_AUDIODRIVER=dummy PRESENTWATCH_OUT="$WORK/$setup.$game" LD_PRELOAD="$WORK/presentwatch.so" \
        "${envs[@]}" "$@" >/dev/null 2>&1 || true
}

for rep in $(seq 1 "$REPS"); do
    echo "repetition $rep of $REPS" >&2
    # SDL's dummy video with its software renderer: level 1 played (bot / demo replay).
    D=(SDL_VIDEODRIVER=dummy SDL_RENDER_DRIVER=software)
    run soft ours "${D[@]}" PRESENTWATCH_SKIP=60 PRESENTWATCH_FRAMES=600 -- \
        "$OURS" --no-save --level 1 --autoplay
    run soft tux "${D[@]}" PRESENTWATCH_KEYS=60:Return PRESENTWATCH_SKIP=90 PRESENTWATCH_FRAMES=600 -- \
        $TUX --play-demo "$WORK/run.dat" $LEVEL
    # A window under Xvfb, each game choosing its renderer: SuperTux takes SDL's default (OpenGL on
    # Mesa's software rasteriser); ours finds no GPU and draws in software, shown through shared memory.
    X=(DISPLAY=$DISPLAYNUM)
    run play ours "${X[@]}" PRESENTWATCH_SKIP=60 PRESENTWATCH_FRAMES=600 -- \
        "$OURS" --no-save --level 1 --autoplay
    run play tux "${X[@]}" PRESENTWATCH_KEYS=60:Return PRESENTWATCH_SKIP=90 PRESENTWATCH_FRAMES=600 -- \
        $TUX --play-demo "$WORK/run.dat" $LEVEL
    # Frozen screens: our information panel over level 3, SuperTux's pause menu over its level.
    run frozen ours "${X[@]}" PRESENTWATCH_SKIP=60 PRESENTWATCH_FRAMES=300 -- \
        "$OURS" --no-save --level 3
    run frozen tux "${X[@]}" PRESENTWATCH_KEYS=60:Return,150:Escape PRESENTWATCH_SKIP=180 PRESENTWATCH_FRAMES=300 -- \
        $TUX --play-demo "$WORK/run.dat" $LEVEL
    # Like for like: both games in a window with SDL's software renderer, shown through shared memory.
    S=(DISPLAY=$DISPLAYNUM SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0)
    run winsoft ours "${S[@]}" PRESENTWATCH_SKIP=60 PRESENTWATCH_FRAMES=600 -- \
        "$OURS" --no-save --level 1 --autoplay
    run winsoft tux "${S[@]}" PRESENTWATCH_KEYS=60:Return PRESENTWATCH_SKIP=90 PRESENTWATCH_FRAMES=600 -- \
        $TUX --play-demo "$WORK/run.dat" $LEVEL
    # The floor: an empty window with SDL's default renderer (what Mesa, LLVM and SDL cost alone),
    # and with the software renderer shown through shared memory.
    env DISPLAY=$DISPLAYNUM "$WORK/floor" >> "$WORK/floor.out" 2>/dev/null || true
    env "${S[@]}" "$WORK/floor" >> "$WORK/floor-soft.out" 2>/dev/null || true
done

python3 - "$WORK" <<'PY'
import statistics, sys, os
work = sys.argv[1]
def med(setup, game, key):
    path = os.path.join(work, f"{setup}.{game}")
    if not os.path.exists(path): return float("nan")
    vals = [float(dict(kv.split("=") for kv in line.split())[key]) for line in open(path) if "=" in line]
    return statistics.median(vals) if vals else float("nan")
rows = [("software renderer, dummy video: CPU ms per drawn frame", "soft", "cpu_ms_per_frame"),
        ("software renderer, dummy video: start-up to first present, ms", "soft", "startup_ms"),
        ("software renderer, dummy video: CPU s per wall s", "soft", "cpu_per_wall"),
        ("window, own choice of renderer: CPU ms per frame in play", "play", "cpu_ms_per_frame"),
        ("window, own choice of renderer: CPU s per wall s", "play", "cpu_per_wall"),
        ("window, own choice of renderer: median frame time, ms", "play", "median_frame_ms"),
        ("window, own choice of renderer: peak memory, MB", "play", "peak_rss_mb"),
        ("window, frozen screen: CPU ms per frame", "frozen", "cpu_ms_per_frame"),
        ("window, frozen screen: CPU s per wall s", "frozen", "cpu_per_wall"),
        ("window, both software: CPU ms per frame in play", "winsoft", "cpu_ms_per_frame"),
        ("window, both software: peak memory, MB", "winsoft", "peak_rss_mb")]
print(f"{'figure (median)':64} {'ours':>9} {'SuperTux':>9} {'ratio':>6}")
for name, setup, key in rows:
    o, t = med(setup, "ours", key), med(setup, "tux", key)
    print(f"{name:64} {o:9.2f} {t:9.2f} {o / t if t else float('nan'):6.2f}")
for name, label in (("floor.out", "default renderer"), ("floor-soft.out", "software renderer")):
    path = os.path.join(work, name)
    floor = [float(l.split("peak_rss_mb=")[1]) for l in open(path) if "peak_rss_mb=" in l] if os.path.exists(path) else []
    if floor:
        print(f"{'an empty window, ' + label + ' (floor.c): peak memory, MB':64} {statistics.median(floor):9.2f}")
PY
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"

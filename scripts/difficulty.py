#!/usr/bin/env python3
"""Plays every campaign level headless with several autoplayer skills and seeds and prints, per
level and skill: the finish rate, the deaths, bananas, stars and seconds of play (means over the
seeds). Writes the same table as Markdown and a plot of the finish rates as a PNG.

Usage: scripts/difficulty.py [--first N] [--last N] [--seeds N] [--jobs N] [--out DIR]
Needs a build (scripts/build.sh); the skills are the autoplayer's presets (--autoplay-skill)."""
import argparse, json, os, struct, subprocess, sys, tempfile, zlib
from concurrent.futures import ThreadPoolExecutor

SKILLS = ['full', 'good', 'beginner']
COLOURS = {'full': (40, 140, 60), 'good': (40, 90, 200), 'beginner': (220, 80, 40)}
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def target(level, skill):
    """The finish rate we design for: falling across each chapter, stepping back a little at each
    new chapter's first levels, lower chapter by chapter. The first chapter teaches one thing a
    level, so it falls only half as far: a newcomer who fails every other run of level 12 stops
    playing before the game has shown its second chapter."""
    c, p = (level - 1) // 12, (level - 1) % 12
    top = {'full': 1.0, 'good': 0.98 - 0.06 * c, 'beginner': 0.9 - 0.12 * c}[skill]
    drop = {'full': 0.0, 'good': 0.2, 'beginner': 0.35}[skill] * (0.5 if c == 0 else 1)
    return max(0.0, top - drop * p / 11)


def play(zumbora, level, skill, seed, work):
    tag = f'{level}_{skill}_{seed}'
    trace, state = os.path.join(work, f'{tag}.trace'), os.path.join(work, f'{tag}.json')
    r = subprocess.run([zumbora, '--headless', '--no-save', '--seed', str(seed), '--level', str(level), '--autoplay',
                        '--autoplay-skill', skill, '--trace', trace, '--dump-state', state],
                       capture_output=True, text=True, env=dict(os.environ, SDL_VIDEODRIVER='dummy', SDL_AUDIODRIVER='dummy'))
    line = next((l for l in r.stdout.splitlines() if l.startswith('run:')), '')
    finished = line.endswith('ended: finished')
    deaths, prev = 0, None
    try:
        for l in open(trace):
            f = l.split()
            if len(f) < 4 or l.startswith('#'): continue
            if f[3].startswith('Dead') and prev != 'Dead': deaths += 1
            prev = 'Dead' if f[3].startswith('Dead') else f[3]
    except OSError:
        pass
    if finished and deaths: deaths -= 1  # a finished run ends in the run-out
    bananas = goals = 0
    seconds = 0.0
    try:
        s = json.load(open(state))
        page = s.get('pagePlay') or {}
        bananas, goals, seconds = page.get('numCoin', 0), page.get('numStarNow', 0), page.get('timePlay', 0.0)
    except (OSError, ValueError):
        pass
    stars = min(3, 1 + goals) if finished else 0
    return level, skill, finished, deaths, bananas, stars, seconds


def png(path, width, height, pixels):
    raw = b''.join(b'\0' + bytes(v for px in pixels[y * width:(y + 1) * width] for v in px) for y in range(height))
    chunk = lambda kind, data: struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0)) +
                chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def plot(path, rows, first, last):
    """Finish rate (0 to 100 %, up) by level (left to right), one line per skill; dashed: the target.
    Grey verticals mark the chapters; horizontals every 25 %."""
    W, H, L, R, T, B = 1200, 500, 50, 20, 20, 40
    px = [(255, 255, 255)] * (W * H)
    def put(x, y, c):
        if 0 <= x < W and 0 <= y < H: px[y * W + x] = c
    def line(x0, y0, x1, y1, c, thick=2, dash=0):
        n = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(n + 1):
            if dash and (i // dash) % 2: continue
            x, y = round(x0 + (x1 - x0) * i / n), round(y0 + (y1 - y0) * i / n)
            for dx in range(-(thick // 2), thick - thick // 2):
                for dy in range(-(thick // 2), thick - thick // 2): put(x + dx, y + dy, c)
    X = lambda level: L + (W - L - R) * (level - first) / max(1, last - first)
    Y = lambda rate: T + (H - T - B) * (1 - rate)
    for q in (0, 0.25, 0.5, 0.75, 1): line(L, round(Y(q)), W - R, round(Y(q)), (220, 220, 220), 1)
    for level in range(first, last + 1):
        if (level - 1) % 12 == 0: line(round(X(level)), T, round(X(level)), H - B, (170, 170, 170), 1)
        line(round(X(level)), H - B, round(X(level)), H - B + (8 if (level - 1) % 12 == 0 else 4), (0, 0, 0), 1)
    line(L, T, L, H - B, (0, 0, 0), 1); line(L, H - B, W - R, H - B, (0, 0, 0), 1)
    for skill in SKILLS:
        c = COLOURS[skill]
        light = tuple(min(255, v + 90) for v in c)
        pts = [(X(l), Y(target(l, skill))) for l in range(first, last + 1)]
        for a, b in zip(pts, pts[1:]): line(round(a[0]), round(a[1]), round(b[0]), round(b[1]), light, 2, 6)
        pts = [(X(l), Y(rows[(l, skill)]['rate'])) for l in range(first, last + 1)]
        for a, b in zip(pts, pts[1:]): line(round(a[0]), round(a[1]), round(b[0]), round(b[1]), c, 3)
    png(path, W, H, px)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument('--first', type=int, default=1)
    ap.add_argument('--last', type=int, default=72)
    ap.add_argument('--seeds', type=int, default=10)
    ap.add_argument('--jobs', type=int, default=6)
    ap.add_argument('--out', default=os.path.join(ROOT, 'docs'))
    a = ap.parse_args()
    zumbora = os.path.join(ROOT, os.environ.get('BUILD_DIR', 'build'), 'zumbora')
    if not os.access(zumbora, os.X_OK):
        sys.exit(f'{zumbora}: not built (scripts/build.sh)')
    runs = [(l, s, seed) for l in range(a.first, a.last + 1) for s in SKILLS for seed in range(1, a.seeds + 1)]
    with tempfile.TemporaryDirectory() as work, ThreadPoolExecutor(a.jobs) as ex:
        results = list(ex.map(lambda r: play(zumbora, *r, work), runs))
    rows = {}
    for level, skill, finished, deaths, bananas, stars, seconds in results:
        r = rows.setdefault((level, skill), {'n': 0, 'done': 0, 'deaths': 0, 'bananas': 0, 'stars': 0, 'seconds': 0.0})
        r['n'] += 1; r['done'] += finished; r['deaths'] += deaths
        r['bananas'] += bananas; r['stars'] += stars; r['seconds'] += seconds
    for r in rows.values():
        r['rate'] = r['done'] / r['n']
    head = '| level | ' + ' | '.join(f'{s}: finished, deaths, bananas, stars, s' for s in SKILLS) + ' |'
    lines = [head, '|' + '---|' * (1 + len(SKILLS))]
    for level in range(a.first, a.last + 1):
        cells = []
        for s in SKILLS:
            r = rows[(level, s)]; n = r['n']
            cells.append(f"{r['rate']:.0%}, {r['deaths'] / n:.1f}, {r['bananas'] / n:.0f}, {r['stars'] / n:.1f}, {r['seconds'] / n:.0f}")
        lines.append(f'| {level} | ' + ' | '.join(cells) + ' |')
    summary = ['', '| chapter | ' + ' | '.join(f'{s} finish (target)' for s in SKILLS) + ' |', '|' + '---|' * (1 + len(SKILLS))]
    for c in range((a.first - 1) // 12, (a.last - 1) // 12 + 1):
        levels = [l for l in range(c * 12 + 1, c * 12 + 13) if a.first <= l <= a.last]
        cells = []
        for s in SKILLS:
            got = sum(rows[(l, s)]['rate'] for l in levels) / len(levels)
            want = sum(target(l, s) for l in levels) / len(levels)
            cells.append(f'{got:.0%} ({want:.0%})')
        summary.append(f'| {c + 1} | ' + ' | '.join(cells) + ' |')
    text = '\n'.join(lines + summary) + '\n'
    print(text)
    os.makedirs(a.out, exist_ok=True)
    open(os.path.join(a.out, 'difficulty.md'), 'w').write(
        f'Finish rate, mean deaths, bananas, stars and seconds of play per level, {a.seeds} seeds each '
        f'(`scripts/difficulty.py`).\n\n' + text)
    plot(os.path.join(a.out, 'difficulty.png'), rows, a.first, a.last)
    print(f"written: {os.path.join(a.out, 'difficulty.md')}, {os.path.join(a.out, 'difficulty.png')}")


if __name__ == '__main__':
    main()

#!/usr/bin/env python3
"""make_demo.py OUT [SECONDS]: a SuperTux 0.6 demo in which Tux runs right and jumps.

A demo (as --record-demo writes it) is "random_seed=<10 chars>\\0" and then, per game
step, one byte (0 or 1) for each of LEFT, RIGHT, UP, DOWN, JUMP, ACTION, held or not.
Read off recordings made under Xvfb with xdotool; so anyone can rebuild the same demo."""
import sys

out, seconds = sys.argv[1], float(sys.argv[2]) if len(sys.argv) > 2 else 60
steps = int(seconds * 64)  # SuperTux steps its logic 64 times a second
frames = bytearray()
for i in range(steps):
    jump = 1 if i % 80 < 24 else 0  # a long jump every 1.25 s clears the first level's gaps
    frames += bytes((0, 1, 0, 0, jump, 0))
open(out, "wb").write(b"random_seed=%10d\0" % 1 + bytes(frames))

#!/usr/bin/env python3
"""xwd2png.py IN.xwd OUT.png: a 24/32-bit TrueColor X window dump (xwd -root) as a PNG,
to look at what a game under Xvfb shows without ImageMagick."""
import struct, sys, zlib

data = open(sys.argv[1], "rb").read()
hdr = struct.unpack(">25I", data[:100])
size, width, height, bpp, bpl, ncolors = hdr[0], hdr[4], hdr[5], hdr[11], hdr[12], hdr[19]
pix = data[size + ncolors * 12:]
rows = []
for y in range(height):
    row = pix[y * bpl: y * bpl + width * (bpp // 8)]
    out = bytearray(b"\0")
    for x in range(width):
        b, g, r = row[x * 4], row[x * 4 + 1], row[x * 4 + 2]
        out += bytes((r, g, b))
    rows.append(bytes(out))
def chunk(t, d): return struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d))
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
png += chunk(b"IDAT", zlib.compress(b"".join(rows), 6)) + chunk(b"IEND", b"")
open(sys.argv[2], "wb").write(png)

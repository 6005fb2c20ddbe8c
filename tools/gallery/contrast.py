#!/usr/bin/env python3
"""The contrast of a text against what lies behind it, measured on a picture.

    tools/gallery/contrast.py PICTURE X Y W H

The box (in the picture's pixels) should hold the text and some of its background. The background
is the box's most common colour; the text is the colour farthest from it in luminance among the
box's pixels (the 2 % farthest are averaged, so one odd pixel does not decide). Prints both colours
and the WCAG contrast ratio; the exit code is 1 under 4.5 : 1. Reads 8-bit RGB/RGBA PNGs, which is
what the gallery writes; needs nothing outside Python.
"""
import collections
import struct
import sys
import zlib


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit(f"{path}: not a PNG")
    pos, idat, width, height, channels = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace:
                raise SystemExit(f"{path}: only 8-bit RGB/RGBA without interlace")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, height, channels, rows


def luminance(rgb):
    def lin(v):
        v /= 255.0
        return v / 12.92 if v <= 0.04045 else ((v + 0.055) / 1.055) ** 2.4
    r, g, b = (lin(v) for v in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def main():
    if len(sys.argv) != 6:
        raise SystemExit(__doc__)
    path = sys.argv[1]
    x, y, w, h = (int(v) for v in sys.argv[2:])
    width, height, channels, rows = read_png(path)
    pixels = []
    for yy in range(max(0, y), min(height, y + h)):
        row = rows[yy]
        for xx in range(max(0, x), min(width, x + w)):
            pixels.append(tuple(row[xx * channels:xx * channels + 3]))
    if not pixels:
        raise SystemExit("the box is outside the picture")
    background = collections.Counter(pixels).most_common(1)[0][0]
    lb = luminance(background)
    far = sorted(pixels, key=lambda p: abs(luminance(p) - lb), reverse=True)
    far = far[:max(1, len(far) // 50)]
    text = tuple(round(sum(p[i] for p in far) / len(far)) for i in range(3))
    lt = luminance(text)
    ratio = (max(lb, lt) + 0.05) / (min(lb, lt) + 0.05)
    print(f"background #{background[0]:02x}{background[1]:02x}{background[2]:02x}  "
          f"text #{text[0]:02x}{text[1]:02x}{text[2]:02x}  contrast {ratio:.2f} : 1")
    return 0 if ratio >= 4.5 else 1


if __name__ == "__main__":
    sys.exit(main())

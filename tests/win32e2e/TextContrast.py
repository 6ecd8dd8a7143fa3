#!/usr/bin/env python3
"""The WCAG contrast ratio of the text in areas of a screenshot, as a reader meets it.

    TextContrast.py PPM NAME:X,Y,W,H...

For each area: its ground (the colour most of its pixels have) and the ratio of its strongest
ink (the pixel that stands out most from the ground) to that ground, one "NAME RATIO R,G,B" a
line; an area without ink has the ratio 1.
"""
import sys
from collections import Counter


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    fields = []
    at = 0
    while len(fields) < 4:
        while data[at : at + 1].isspace():
            at += 1
        if data[at : at + 1] == b"#":
            at = data.index(b"\n", at)
            continue
        end = at
        while not data[end : end + 1].isspace():
            end += 1
        fields.append(data[at:end])
        at = end
    assert fields[0] == b"P6" and fields[3] == b"255", "an 8-bit binary PPM"
    width, height = int(fields[1]), int(fields[2])
    pixels = data[at + 1 :]
    return width, height, pixels


def luminance(c):
    def linear(v):
        v /= 255
        return v / 12.92 if v <= 0.04045 else ((v + 0.055) / 1.055) ** 2.4

    r, g, b = c
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b)


def ratio(a, b):
    la, lb = luminance(a), luminance(b)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


def main():
    width, _, pixels = read_ppm(sys.argv[1])
    for area in sys.argv[2:]:
        name, box = area.split(":")
        x, y, w, h = (int(v) for v in box.split(","))
        colours = [
            tuple(pixels[3 * (row * width + col) : 3 * (row * width + col) + 3])
            for row in range(y, y + h)
            for col in range(x, x + w)
        ]
        ground = Counter(colours).most_common(1)[0][0]
        strongest = max(ratio(c, ground) for c in colours)
        print(f"{name} {strongest:.2f} {','.join(str(v) for v in ground)}")


main()

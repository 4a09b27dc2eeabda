#!/usr/bin/env python3
"""Checks the colours of a list's rows in a screenshot of the list (a PPM from ImageMagick).

    list_row_colours.py PICTURE.ppm COLOUR...

The rows are found as bands of lines holding coloured pixels (the selection's blue and the
greys of text and frame do not count); the n-th band must hold the n-th COLOUR (yellow or
red). An emoji drawn as a blank box or in black has no colour and fails the check.
"""
import sys

COLOURS = {
    "yellow": lambda r, g, b: r > 200 and g > 150 and b < 110,
    "red": lambda r, g, b: r > 170 and g < 90 and b < 90,
}


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    fields = []
    pos = 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos)
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    if fields[0] != b"P6" or fields[3] != b"255":
        raise ValueError(f"{path}: not an 8-bit binary PPM")
    width, height = int(fields[1]), int(fields[2])
    pixels = data[pos + 1:pos + 1 + width * height * 3]
    return width, height, pixels


def coloured(r, g, b):
    if max(r, g, b) - min(r, g, b) < 60:
        return False  # white, black and greys
    return not (b > r + 40 and b > g + 20)  # the selection's blue


def bands(width, height, pixels):
    found = []
    start = None
    for y in range(height + 1):
        hits = 0
        if y < height:
            row = pixels[y * width * 3:(y + 1) * width * 3]
            hits = sum(coloured(row[i], row[i + 1], row[i + 2]) for i in range(0, len(row), 3))
        if hits >= 2 and start is None:
            start = y
        elif hits < 2 and start is not None:
            found.append((start, y))
            start = None
    return found


def main():
    if len(sys.argv) < 3 or any(c not in COLOURS for c in sys.argv[2:]):
        sys.exit(f"usage: {sys.argv[0]} PICTURE.ppm {{{'|'.join(COLOURS)}}}...")
    width, height, pixels = read_ppm(sys.argv[1])
    rows = bands(width, height, pixels)
    wanted = sys.argv[2:]
    if len(rows) < len(wanted):
        sys.exit(f"{len(rows)} coloured rows, {len(wanted)} expected: {rows}")
    for n, (colour, (top, bottom)) in enumerate(zip(wanted, rows), 1):
        test = COLOURS[colour]
        count = 0
        for y in range(top, bottom):
            for x in range(width):
                i = (y * width + x) * 3
                count += test(pixels[i], pixels[i + 1], pixels[i + 2])
        if count < 4:
            sys.exit(f"row {n} (lines {top}-{bottom - 1}) has no {colour}")
        print(f"row {n}: {count} {colour} pixels in lines {top}-{bottom - 1}")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Builds the face pictures of Grymka from the pixel art in frame*.txt.

    make_icons.py                 write frame0.ico .. frame3.ico next to this script
    make_icons.py --check         exit 1 if a committed .ico differs from the art
    make_icons.py --png DIR       also write the smile as grymka-<size>.png app icons
    make_icons.py --preview FILE  also write all four faces side by side, enlarged 8x

Art characters: '.' transparent, 'Y' yellow, 'K' black, 'R' red.
Standard library only; the .ico output depends on nothing but the art, so
--check can compare the committed files byte for byte.  The PNGs are left out
of that: their bytes depend on the zlib build, not only on the art.
"""

import argparse
import struct
import sys
import zlib
from pathlib import Path

HERE = Path(__file__).resolve().parent

# The 16-colour Windows palette, in its usual order.
PALETTE = [
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]

# Art character -> palette index; None is transparent (index 0 under a set mask bit).
INKS = {'.': None, 'K': 0, 'R': 9, 'Y': 11}

# Which art each icon holds; the first entry is what a plain image load returns.
ICONS = {
    'frame0.ico': ['frame0.txt'],
    'frame1.ico': ['frame1.txt', 'frame1-16.txt'],
    'frame2.ico': ['frame2.txt', 'frame2-16.txt'],
    'frame3.ico': ['frame3.txt'],
}

APP_ICON_SIZES = [16, 24, 32, 48, 64, 128, 256]
PREVIEW_FRAMES = ['frame0.txt', 'frame1.txt', 'frame2.txt', 'frame3.txt']
PREVIEW_SCALE = 8
PREVIEW_GAP = 16
PREVIEW_BACKGROUND = (0xD8, 0xD8, 0xD8)


class ArtError(Exception):
    pass


def art_size(path):
    return 16 if path.stem.endswith('-16') else 32


def read_art(path):
    """Returns the art as a list of rows of palette indices (None = transparent)."""
    size = art_size(path)
    lines = path.read_text(encoding='ascii').splitlines()
    rows = [line for line in lines if line and not line.startswith('#')]
    if len(rows) != size:
        raise ArtError(f'{path.name}: {len(rows)} rows, expected {size}')
    art = []
    for number, row in enumerate(rows, 1):
        if len(row) != size:
            raise ArtError(f'{path.name}: row {number} has {len(row)} pixels, expected {size}')
        try:
            art.append([INKS[ch] for ch in row])
        except KeyError as error:
            raise ArtError(f'{path.name}: row {number}: unknown pixel {error.args[0]!r}') from None
    return art


# --- ICO -------------------------------------------------------------------

def padded(row):
    return row + b'\0' * (-len(row) % 4)


def icon_image(art):
    """One BMP image as stored inside an .ico: header, palette, XOR bits, AND mask."""
    size = len(art)
    xor_rows, and_rows = [], []
    for row in reversed(art):  # bottom-up
        indices = [0 if ink is None else ink for ink in row]
        xor_rows.append(padded(bytes((indices[x] << 4) | indices[x + 1]
                                     for x in range(0, size, 2))))
        mask = bytearray((size + 7) // 8)
        for x, ink in enumerate(row):
            if ink is None:
                mask[x // 8] |= 0x80 >> (x % 8)
        and_rows.append(padded(bytes(mask)))
    bits = b''.join(xor_rows) + b''.join(and_rows)
    header = struct.pack('<IiiHHIIiiII', 40, size, 2 * size, 1, 4, 0, len(bits), 0, 0, 16, 0)
    palette = b''.join(bytes((b, g, r, 0)) for r, g, b in PALETTE)
    return header + palette + bits


def build_ico(arts):
    images = [icon_image(art) for art in arts]
    offset = 6 + 16 * len(images)
    directory = struct.pack('<HHH', 0, 1, len(images))
    for art, image in zip(arts, images):
        size = len(art)
        directory += struct.pack('<BBBBHHII', size % 256, size % 256, 16, 0, 1, 4,
                                 len(image), offset)
        offset += len(image)
    return directory + b''.join(images)


def build_all_icons(art_dir):
    return {name: build_ico([read_art(art_dir / txt) for txt in sources])
            for name, sources in ICONS.items()}


# --- PNG -------------------------------------------------------------------

def png(width, height, rgba_rows):
    def chunk(kind, data):
        return (struct.pack('>I', len(data)) + kind + data
                + struct.pack('>I', zlib.crc32(kind + data) & 0xFFFFFFFF))
    raw = b''.join(b'\0' + bytes(row) for row in rgba_rows)
    return (b'\x89PNG\r\n\x1a\n'
            + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0))
            + chunk(b'IDAT', zlib.compress(raw, 9))
            + chunk(b'IEND', b''))


def rgba(ink):
    if ink is None:
        return (0, 0, 0, 0)
    return PALETTE[ink] + (255,)


def nearest(dst, src_size, dst_size):
    """Source pixel for destination pixel dst under nearest-neighbour scaling.

    Ties (e.g. 32 -> 24) go towards the centre so a symmetric face stays
    symmetric after scaling.
    """
    num = (2 * dst + 1) * src_size - dst_size
    den = 2 * dst_size
    whole, rest = divmod(num, den)
    if 2 * rest > den or (2 * rest == den and 2 * whole + 1 < src_size - 1):
        whole += 1
    return min(max(whole, 0), src_size - 1)


def scaled(art, size):
    src = len(art)
    pick = [nearest(i, src, size) for i in range(size)]
    return [[art[pick[y]][pick[x]] for x in range(size)] for y in range(size)]


def app_icon(small, large, size):
    art = small if size == len(small) else scaled(large, size)
    rows = [[channel for ink in row for channel in rgba(ink)] for row in art]
    return png(size, size, rows)


def preview(arts):
    side = 32 * PREVIEW_SCALE
    width = len(arts) * side + (len(arts) + 1) * PREVIEW_GAP
    height = side + 2 * PREVIEW_GAP
    canvas = [[PREVIEW_BACKGROUND] * width for _ in range(height)]
    for n, art in enumerate(arts):
        left = PREVIEW_GAP + n * (side + PREVIEW_GAP)
        for y in range(side):
            for x in range(side):
                ink = art[y // PREVIEW_SCALE][x // PREVIEW_SCALE]
                if ink is not None:
                    canvas[PREVIEW_GAP + y][left + x] = PALETTE[ink]
    rows = [[channel for pixel in row for channel in pixel + (255,)] for row in canvas]
    return png(width, height, rows)


# ---------------------------------------------------------------------------

def main(argv=None):
    parser = argparse.ArgumentParser(description='Build the Grymka face icons from pixel art.')
    parser.add_argument('--check', action='store_true',
                        help='only compare the committed .ico files with the art')
    parser.add_argument('--png', metavar='DIR', type=Path,
                        help='write the smile as PNG app icons into DIR')
    parser.add_argument('--preview', metavar='FILE', type=Path,
                        help='write the four faces side by side, enlarged, into FILE')
    args = parser.parse_args(argv)

    try:
        icons = build_all_icons(HERE)
        if args.check:
            stale = [name for name, data in icons.items()
                     if not (HERE / name).is_file() or (HERE / name).read_bytes() != data]
            for name in stale:
                print(f'{name} does not match the pixel art; run {Path(__file__).name}',
                      file=sys.stderr)
            return 1 if stale else 0

        for name, data in icons.items():
            (HERE / name).write_bytes(data)
        if args.png:
            args.png.mkdir(parents=True, exist_ok=True)
            small, large = read_art(HERE / 'frame1-16.txt'), read_art(HERE / 'frame1.txt')
            for size in APP_ICON_SIZES:
                (args.png / f'grymka-{size}.png').write_bytes(app_icon(small, large, size))
        if args.preview:
            args.preview.write_bytes(preview([read_art(HERE / txt) for txt in PREVIEW_FRAMES]))
    except (ArtError, OSError, UnicodeDecodeError) as error:
        print(error, file=sys.stderr)
        return 2
    return 0


if __name__ == '__main__':
    sys.exit(main())

#!/usr/bin/env python3
"""Renders the picture of every emoji of the shipped dictionary, for the program's resource.

    tools/gen_emoji_pictures.py --dictionary build/data/grymy.dat --hand-written data/grymy.dat \
        --svg-dir <Twemoji package>/dist/svg --out-dir build/resources/emoji --qrc emoji.qrc

Each emoji entry's Twemoji SVG becomes a PNG of --size pixels square (rsvg-convert) with the
SVG's own name ("2764.png" for ❤️, "1f3c3-200d-2642-fe0f.png" for 🏃‍♂️). The program finds a
picture by the name it computes for an emoji (gui_common/emoji_pictures.cpp, the one place
Twemoji's naming rule is written), or else by the emoji without its selectors and skin tones;
this script knows no rule. It looks for an emoji's SVG as the emoji is written (without U+FE0E),
then without either selector: Twemoji leaves U+FE0F out of the names of most emoji and of some
joined ones.

The emoji entries are those after the hand-written part (the generator writes the hand-written
file first, byte for byte, then the emoji section), and hand-written ones that a desktop shows
as a picture for sure (holding U+FE0F or a code point from U+1F000 up). Nothing else is rendered.
A hand-written pair such as 🫵😂 has no picture of its own: the program draws it one emoji after
another, so it takes the pictures of its emoji, split from the left, longest first.

The --qrc file lists the pictures under the prefix /emoji. The output folder keeps the pictures
already rendered from the same SVG at the same size (sources.txt), so a changed dictionary
renders only its new emoji; pictures no longer wanted are removed. Emoji without a Twemoji picture are listed on
standard output (the program draws those from a colour font). Any problem stops the build with
a message naming the file.
"""

import argparse
import concurrent.futures
import hashlib
import os
import shutil
import subprocess
import sys
from xml.sax.saxutils import escape

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
# The dictionary generator's reading of an entry line and its way to write a file.
from gen_emoji_dictionary import SEPARATOR, entry_fields, write_whole  # noqa: E402

TEXT_SELECTOR = 0xFE0E
EMOJI_SELECTOR = 0xFE0F


def fail(message):
    print(f"gen_emoji_pictures: {message}", file=sys.stderr)
    sys.exit(1)


def code_points(emoji, leave_out=()):
    """The emoji's code points in lower-case hex joined by "-", as Twemoji's files are named."""
    return "-".join(f"{ord(c):x}" for c in emoji if ord(c) not in leave_out)


def svg_names(emoji):
    """Names under which Twemoji may keep an emoji's SVG, best first."""
    names = [code_points(emoji, (TEXT_SELECTOR,)),
             code_points(emoji, (TEXT_SELECTOR, EMOJI_SELECTOR))]
    return list(dict.fromkeys(names))


def pieces(emoji, svg_name):
    """[(piece, SVG name)] of an entry made of several emoji that each have an SVG, split from
    the left, longest first; None when it cannot be split so."""
    found, start = [], 0
    while start < len(emoji):
        for end in range(len(emoji), start, -1):
            name = svg_name(emoji[start:end])
            if name is not None:
                break
        else:
            return None
        found.append((emoji[start:end], name))
        start = end
    return found if len(found) > 1 else None


def read_emoticons(path):
    try:
        with open(path, "rb") as f:
            data = f.read()
    except OSError as error:
        fail(f"{path}: cannot read ({error.strerror})")
    return data


def entries(data):
    """The emoticons of the dictionary's entries, in file order."""
    for raw in data.decode("utf-8", errors="replace").splitlines():
        if SEPARATOR not in raw:
            continue
        emoticon, _ = entry_fields(raw)
        if emoticon:
            yield emoticon


def surely_emoji(emoticon):
    return any(ord(c) == EMOJI_SELECTOR or ord(c) >= 0x1F000 for c in emoticon)


def emoji_of(dictionary, hand_written):
    if not dictionary.startswith(hand_written):
        fail("the dictionary does not begin with the hand-written part")
    wanted = [e for e in entries(hand_written) if surely_emoji(e)]
    wanted += list(entries(dictionary[len(hand_written):]))
    return list(dict.fromkeys(wanted))


def digest(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def render(rsvg, svg, png, size):
    # Written beside and renamed, so a stopped build leaves no half picture that looks current.
    part = png + ".part"
    result = subprocess.run([rsvg, "-w", str(size), "-h", str(size), "-f", "png", "-o", part, svg],
                            capture_output=True, text=True)
    if result.returncode != 0:
        return f"{svg}: rsvg-convert failed: {result.stderr.strip()}"
    os.replace(part, png)
    return None


def write_if_changed(path, text, force):
    try:
        if force:
            raise OSError
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    except OSError:
        pass
    write_whole(path, text.encode("utf-8"))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--dictionary", required=True, help="the shipped grymy.dat")
    parser.add_argument("--hand-written", required=True, help="data/grymy.dat")
    parser.add_argument("--svg-dir", help="Twemoji's dist/svg folder; none: no pictures")
    parser.add_argument("--out-dir", required=True, help="where the PNG pictures go")
    parser.add_argument("--qrc", required=True, help="the Qt resource file to write")
    parser.add_argument("--size", type=int, default=64, help="picture size in pixels")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    args = parser.parse_args()

    emoji = emoji_of(read_emoticons(args.dictionary), read_emoticons(args.hand_written))
    os.makedirs(args.out_dir, exist_ok=True)

    pictures = {}  # picture name, the SVG's -> SVG
    missing = []
    if args.svg_dir is not None:
        if not os.path.isdir(args.svg_dir):
            fail(f"{args.svg_dir}: no such folder (Twemoji's dist/svg)")

        def svg_name(e):
            return next((n for n in svg_names(e)
                         if os.path.isfile(os.path.join(args.svg_dir, n + ".svg"))), None)

        for e in emoji:
            names = [svg_name(e)]
            if names[0] is None:
                parts = pieces(e, svg_name)
                if parts is None:
                    missing.append(e)
                    continue
                names = [name for _, name in parts]
            for name in names:
                pictures[name] = os.path.join(args.svg_dir, name + ".svg")

    rsvg = shutil.which("rsvg-convert")
    if pictures and rsvg is None:
        fail("rsvg-convert is missing: install the Debian package librsvg2-bin "
             "(scripts/install-deps.sh build)")

    # What each picture was rendered from: npm gives every file of a package the same date, so a
    # new Twemoji is told by the SVG's content, not by its date.
    manifest_path = os.path.join(args.out_dir, "sources.txt")
    rendered = {}
    if os.path.exists(manifest_path):
        with open(manifest_path, encoding="utf-8") as f:
            rendered = dict(line.split(" ", 1) for line in f.read().splitlines() if " " in line)
    sources = {name: f"{args.size} {digest(svg)}" for name, svg in pictures.items()}
    for old in os.listdir(args.out_dir):
        if old.endswith(".png") and old[:-4] not in pictures or old.endswith(".part"):
            os.remove(os.path.join(args.out_dir, old))
    stale = [(svg, os.path.join(args.out_dir, name + ".png")) for name, svg in pictures.items()
             if rendered.get(name) != sources[name]
             or not os.path.exists(os.path.join(args.out_dir, name + ".png"))]
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        errors = [e for e in pool.map(lambda job: render(rsvg, job[0], job[1], args.size), stale)
                  if e is not None]
    if errors:
        fail("\n".join(errors))
    write_if_changed(manifest_path, "".join(f"{n} {sources[n]}\n" for n in sorted(sources)),
                     force=False)

    lines = ['<!DOCTYPE RCC><RCC version="1.0">', '<qresource prefix="/emoji">']
    for name in sorted(pictures):
        path = os.path.join(os.path.abspath(args.out_dir), name + ".png")
        lines.append(f'<file alias="{name}.png">{escape(path)}</file>')
    lines += ["</qresource>", "</RCC>", ""]
    # Rewritten when a picture changed too, so that rcc runs again; a changed meaning alone leaves
    # the resource as it was.
    write_if_changed(args.qrc, "\n".join(lines), force=bool(stale))

    size = sum(os.path.getsize(os.path.join(args.out_dir, n + ".png")) for n in pictures)
    print(f"Emoji pictures: {len(pictures)} of {len(emoji)} emoji, {size / 1024:.0f} KiB, "
          f"{len(stale)} rendered now")
    if missing:
        print("No Twemoji picture (drawn from a colour font): " +
              " ".join(f"{e} ({code_points(e)})" for e in missing))


if __name__ == "__main__":
    main()

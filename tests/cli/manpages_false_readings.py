#!/usr/bin/env python3
"""Explains Debian's Polish manual pages (manpages-pl), rendered to text now, with grymka-cli -w.

Hardly anybody meant an emoticon in them: every emoticon reported is a false reading, except ©,
® and ™ read as themselves and the few emoticons the pages' authors wrote ("Nie ma żadnych :-)"),
listed by reading in the file --meant names. Prints the false readings per 10,000 rendered lines
(and per 10,000 lines that are not blank) and the worst offenders with an example each, and
fails above the limit.

    manpages_false_readings.py <grymka-cli> <grymy.dat> --meant <file> [--limit 1.0]

The pages are those dpkg lists for the package; scripts/install-deps.sh test installs it with
groff, which renders them.
"""

import argparse
import bisect
import collections
import concurrent.futures
import gzip
import os
import subprocess
import sys

# Symbols that are emoji and mean themselves in any text.
SELF_READINGS = {"©", "®", "™"}
WIDTH = "78n"


def fail(message):
    print(f"manpages_false_readings: {message}", file=sys.stderr)
    sys.exit(1)


def page_files(package):
    try:
        listing = subprocess.run(["dpkg-query", "-L", package], capture_output=True, text=True,
                                 check=True).stdout
    except (OSError, subprocess.CalledProcessError) as error:
        fail(f"cannot list the files of {package} ({error}): install it with "
             "scripts/install-deps.sh test")
    pages = sorted(path for path in listing.splitlines()
                   if path.startswith("/usr/share/man/") and path.endswith(".gz"))
    missing = [path for path in pages if not os.path.isfile(path)]
    if not pages or missing:
        fail(f"{package} lists {len(pages)} pages, {len(missing)} of them missing on disk "
             f"(e.g. {missing[:1]}): install it again with scripts/install-deps.sh test")
    return pages


def render(path):
    """The page as a terminal shows it, without bold or underline."""
    with gzip.open(path, "rb") as source:
        roff = source.read()
    result = subprocess.run(["groff", "-Kutf8", "-t", "-mandoc", "-Tutf8", f"-rLL={WIDTH}",
                             "-P-cbou"], input=roff, capture_output=True, check=False)
    if result.returncode != 0 or not result.stdout:
        fail(f"groff could not render {path}: {result.stderr.decode(errors='replace')[:200]}")
    return result.stdout.decode("utf-8", errors="replace")


def read_meant(path):
    """{(page, emoticon as written): [the words before it, spaces squeezed]}."""
    meant = collections.defaultdict(list)
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            if not line.strip() or line.startswith("#"):
                continue
            fields = line.rstrip("\n").split("\t")
            if len(fields) != 3:
                fail(f"{path}:{number}: not a line '<page><TAB><emoticon><TAB><words before it>'")
            page, written, before = fields
            meant[(page, written)].append(" ".join(before.split()))
    return meant


def explain(cli, dictionary, text):
    """(position from 0 in code points, text as written, emoticon of the entry) for each
    occurrence grymka-cli reports."""
    result = subprocess.run([cli, "-d", dictionary, "-w"], input=text.encode("utf-8"),
                            capture_output=True, check=False)
    if result.returncode not in (0, 1):
        fail(f"{cli} -w failed ({result.returncode}): {result.stderr.decode(errors='replace')}")
    found = []
    for line in result.stdout.decode("utf-8").splitlines():
        position, written, emoticon, _meaning = line.split("\t", 3)
        found.append((int(position) - 1, written, emoticon))
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("cli")
    parser.add_argument("dictionary")
    parser.add_argument("--limit", type=float, default=1.0,
                        help="most emoticons reported per 10,000 lines (default 1)")
    parser.add_argument("--meant", required=True,
                        help="the emoticons the pages' authors meant: page, emoticon, words before")
    parser.add_argument("--package", default="manpages-pl")
    parser.add_argument("--show", type=int, default=15, help="how many offenders to show")
    args = parser.parse_args()

    pages = page_files(args.package)
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        texts = list(pool.map(render, pages))

    # One text for one run of grymka-cli; each page's lines remember where they came from.
    lines = []
    origins = []
    for path, text in zip(pages, texts):
        for number, line in enumerate(text.splitlines(), 1):
            lines.append(line)
            origins.append((path, number))
    text = "\n".join(lines)
    starts = [0]
    for line in lines[:-1]:
        starts.append(starts[-1] + len(line) + 1)
    text_lines = sum(1 for line in lines if line.strip())
    meant = read_meant(args.meant)

    wrong = collections.defaultdict(list)
    symbols = 0
    authors = 0
    for position, written, emoticon in explain(args.cli, args.dictionary, text):
        if written.rstrip("\ufe0e\ufe0f") in SELF_READINGS:
            symbols += 1
            continue
        index = bisect.bisect_right(starts, position) - 1
        column = position - starts[index]
        page = os.path.basename(origins[index][0]).removesuffix(".gz")
        before = " ".join(lines[index][:column].split())
        if any(before.endswith(words) for words in meant.get((page, written), [])):
            authors += 1
            continue
        wrong[emoticon].append((index, column, written))

    reported = sum(len(places) for places in wrong.values())
    per_10000 = reported * 10000 / len(lines)
    print(f"{len(pages)} pages of {args.package}, {len(lines)} lines ({text_lines} not blank): "
          f"{reported} emoticons read where none is meant, {per_10000:.2f} per 10,000 lines "
          f"({reported * 10000 / text_lines:.2f} per 10,000 lines not blank; limit "
          f"{args.limit:g}). Right: {symbols} ©, ® or ™ read as themselves, {authors} of the "
          f"authors' own emoticons.")
    worst = sorted(wrong.items(), key=lambda item: (-len(item[1]), item[0]))
    for emoticon, places in worst[:args.show]:
        index, column, written = places[0]
        path, number = origins[index]
        line = lines[index]
        context = line[max(0, column - 30):column + len(written) + 30].strip()
        print(f"  {len(places):6}  {emoticon:10}  as \"{written}\" in "
              f"{os.path.basename(path)}:{number}: {context}")
    if per_10000 > args.limit:
        fail(f"{per_10000:.2f} emoticons per 10,000 lines of manual pages, more than "
             f"{args.limit:g}")


if __name__ == "__main__":
    main()

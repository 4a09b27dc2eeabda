#!/usr/bin/env python3
"""Checks the bundled dictionary (data/grymy.dat).

Usage: check_bundled_dictionary.py PATH [--min-western N] [--min-kaomoji N]

The file must be UTF-8 without a BOM, with LF line ends. Every line is one of:
  - blank (it closes a group);
  - a group title such as "[Uśmiechy]" (no "##"), after a blank line; the very first line
    may instead be a plain title of the whole file;
  - before the first group, a comment "# …" (no "##"): why something is left out, say;
  - an entry "emoticon ## meaning": the first "##" splits it, both fields are non-empty and
    written with exactly one space on each side of the separator.
Groups whose title starts with "[Kaomoji" count as Eastern emoticons, all others as Western.
No entry line may repeat and no emoticon may appear with two different meanings.

Prints the counts; exits 1 with a list of problems when any check fails.
"""

import argparse
import re
import sys
import unicodedata

SEPARATOR = "##"
KAOMOJI_PREFIX = "[Kaomoji"
GROUP_TITLE = re.compile(r"^\[[^\[\]]+\]$")
MAX_REPORTED = 50


def is_invisible_edge(ch):
    """Characters the loader does not trim (it trims U+0020 only) and a reader cannot see."""
    return ch.isspace() or unicodedata.category(ch) in ("Cc", "Cf", "Zs", "Zl", "Zp")


def check(data, min_western, min_kaomoji):
    """Returns (problems, groups) where groups is a list of (title, entry count)."""
    problems = []

    if data.startswith(b"\xef\xbb\xbf"):
        problems.append("the file starts with a UTF-8 BOM")
        data = data[3:]
    try:
        text = data.decode("utf-8", errors="strict")
    except UnicodeDecodeError as err:
        line_no = data[: err.start].count(b"\n") + 1
        return [f"line {line_no}: not valid UTF-8 ({err.reason} at byte {err.start})"], []

    if "\r" in text:
        line_no = text[: text.index("\r")].count("\n") + 1
        problems.append(f"line {line_no}: CR found; lines must end with LF only")
        text = text.replace("\r\n", "\n").replace("\r", "\n")
    if not text:
        return ["the file is empty"], []
    if not text.endswith("\n"):
        problems.append("the last line has no LF at its end")
        text += "\n"

    lines = text[:-1].split("\n")
    groups = []  # [title, entry count, line number]
    seen_lines = {}
    seen_emoticons = {}  # emoticon -> (meaning, line number)
    seen_titles = {}

    for index, line in enumerate(lines):
        no = index + 1
        bad_chars = [c for c in line if unicodedata.category(c) == "Cc"]
        if bad_chars:
            problems.append(f"line {no}: control character U+{ord(bad_chars[0]):04X}")
        if "\ufeff" in line:
            problems.append(f"line {no}: stray U+FEFF (BOM) inside the text")

        if line == "":
            continue
        if line.strip(" ") == "":
            problems.append(f"line {no}: only spaces; a blank line must be empty")
            continue

        if SEPARATOR not in line:
            if index == 0 and not line.startswith("["):
                continue  # the title of the whole file
            if not groups and line.startswith("# "):
                continue  # a comment in the file's head
            if not GROUP_TITLE.match(line):
                problems.append(f"line {no}: neither an entry nor a group title like [Uśmiechy]: {line!r}")
                continue
            if index > 0 and lines[index - 1] != "":
                problems.append(f"line {no}: group title {line} must follow a blank line")
            if line in seen_titles:
                problems.append(f"line {no}: group title {line} already used at line {seen_titles[line]}")
            seen_titles[line] = no
            groups.append([line, 0, no])
            continue

        left, right = line.split(SEPARATOR, 1)
        emoticon = left.strip(" ")
        meaning = right.strip(" ")
        if not groups:
            problems.append(f"line {no}: entry before the first group title")
        else:
            groups[-1][1] += 1
        if not emoticon:
            problems.append(f"line {no}: empty emoticon")
        if not meaning:
            problems.append(f"line {no}: empty meaning for {emoticon!r}")
        if emoticon and meaning:
            if line != f"{emoticon} {SEPARATOR} {meaning}":
                problems.append(
                    f"line {no}: write the entry as 'emoticon ## meaning' with one space each side: {line!r}")
            for name, field in (("emoticon", emoticon), ("meaning", meaning)):
                if is_invisible_edge(field[0]) or is_invisible_edge(field[-1]):
                    problems.append(f"line {no}: the {name} starts or ends with an invisible character: {field!r}")
        if SEPARATOR in meaning:
            problems.append(
                f"line {no}: the meaning contains another '##' (an emoticon with '##' would be split): {line!r}")

        if line in seen_lines:
            problems.append(f"line {no}: repeats the entry on line {seen_lines[line]}: {line!r}")
        else:
            seen_lines[line] = no
            if emoticon in seen_emoticons and seen_emoticons[emoticon][0] != meaning:
                first_meaning, first_no = seen_emoticons[emoticon]
                problems.append(
                    f"line {no}: {emoticon!r} already means {first_meaning!r} (line {first_no}), here {meaning!r}")
            seen_emoticons.setdefault(emoticon, (meaning, no))

    for title, count, no in groups:
        if count == 0:
            problems.append(f"line {no}: group {title} has no entries")
    if lines and lines[-1] != "":
        problems.append("the last group must end with a blank line")

    western = sum(count for title, count, _ in groups if not title.startswith(KAOMOJI_PREFIX))
    kaomoji = sum(count for title, count, _ in groups if title.startswith(KAOMOJI_PREFIX))
    if western < min_western:
        problems.append(f"only {western} Western entries, at least {min_western} are needed")
    if kaomoji < min_kaomoji:
        problems.append(f"only {kaomoji} kaomoji entries, at least {min_kaomoji} are needed")

    return problems, [(title, count) for title, count, _ in groups]


def main(argv):
    parser = argparse.ArgumentParser(description="Check the bundled emoticon dictionary.")
    parser.add_argument("path")
    parser.add_argument("--min-western", type=int, default=300)
    parser.add_argument("--min-kaomoji", type=int, default=100)
    args = parser.parse_args(argv)

    try:
        with open(args.path, "rb") as f:
            data = f.read()
    except OSError as err:
        print(f"FAIL: cannot read {args.path}: {err.strerror}", file=sys.stderr)
        return 1

    problems, groups = check(data, args.min_western, args.min_kaomoji)

    for title, count in groups:
        print(f"{count:4d}  {title}")
    western = sum(c for t, c in groups if not t.startswith(KAOMOJI_PREFIX))
    kaomoji = sum(c for t, c in groups if t.startswith(KAOMOJI_PREFIX))
    print(f"Western entries: {western}, kaomoji entries: {kaomoji}, all entries: {western + kaomoji}")

    if problems:
        for problem in problems[:MAX_REPORTED]:
            print(f"FAIL: {problem}", file=sys.stderr)
        if len(problems) > MAX_REPORTED:
            print(f"FAIL: ... and {len(problems) - MAX_REPORTED} more problems", file=sys.stderr)
        return 1
    print("OK")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

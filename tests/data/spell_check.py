#!/usr/bin/env python3
"""Spell-checks the Polish of our hand-written dictionary files with hunspell and hunspell-pl.

    spell_check.py [--words tests/data/spelling_words.txt] FILE...

Only the Polish words are checked: the meanings and the group titles, without the emoticons
and emoji (the left side of "##", and any emoji or symbol inside a meaning). The slang, names
and interjections hunspell-pl does not know are listed in the word list beside this script,
one a line. Prints each unknown word with its file and line and exits 1 when there is one.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import unicodedata

SEPARATOR = "##"
HERE = os.path.dirname(os.path.abspath(__file__))
DICTIONARY = "pl_PL"
PACKAGES = "hunspell and hunspell-pl (scripts/install-deps.sh test)"


def polish_text(line):
    """The words of one line to check, or "" for a line with none (comments, blank lines)."""
    if SEPARATOR in line:
        text = line.split(SEPARATOR, 1)[1]
    elif line.startswith("#"):
        return ""
    else:
        text = line.strip("[] ")
    text = text.replace("\u2019", "'")
    # Letters stay, and an apostrophe or hyphen between two letters ("Kirby'ego", "K-popu");
    # everything else (emoji, kaomoji parts, digits, punctuation) becomes a space.
    kept = []
    for i, ch in enumerate(text):
        letter = unicodedata.category(ch).startswith("L")
        joiner = ch in "'-" and 0 < i < len(text) - 1 and text[i - 1].isalpha() and text[i + 1].isalpha()
        kept.append(ch if letter or joiner else " ")
    return re.sub(r" +", " ", "".join(kept)).strip()


def unknown_words(lines, words_file):
    """{index of the line: [unknown words]} from hunspell's pipe mode."""
    command = ["hunspell", "-a", "-i", "utf-8", "-d", DICTIONARY, "-p", words_file]
    # "^" keeps a line from being read as a hunspell command.
    source = "".join(f"^{line}\n" for line in lines)
    result = subprocess.run(command, input=source, capture_output=True, text=True, encoding="utf-8")
    if result.returncode != 0 or not result.stdout.startswith("@(#)"):
        raise RuntimeError(f"hunspell failed: {result.stderr.strip() or result.stdout[:200]}")
    answers = result.stdout.split("\n", 1)[1].split("\n\n")
    found = {}
    for index, answer in enumerate(answers[: len(lines)]):
        bad = [row.split(" ")[1] for row in answer.split("\n") if row[:1] in ("&", "#")]
        if bad:
            found[index] = bad
    return found


def main(argv):
    parser = argparse.ArgumentParser(description="Spell-check our dictionary files.")
    parser.add_argument("--words", default=os.path.join(HERE, "spelling_words.txt"))
    parser.add_argument("files", nargs="+")
    args = parser.parse_args(argv)

    if shutil.which("hunspell") is None:
        print(f"FAIL: hunspell is not installed: install {PACKAGES}", file=sys.stderr)
        return 1
    if not os.path.isfile(args.words):
        print(f"FAIL: cannot read the word list {args.words}", file=sys.stderr)
        return 1

    problems, checked = [], 0
    for path in args.files:
        try:
            with open(path, encoding="utf-8") as f:
                lines = f.read().split("\n")
        except (OSError, UnicodeDecodeError) as err:
            print(f"FAIL: cannot read {path}: {err}", file=sys.stderr)
            return 1
        texts = [(number, polish_text(line)) for number, line in enumerate(lines, 1)]
        texts = [(number, text) for number, text in texts if text]
        try:
            found = unknown_words([text for _, text in texts], args.words)
        except RuntimeError as err:
            print(f"FAIL: {err}; is the Polish dictionary installed? ({PACKAGES})", file=sys.stderr)
            return 1
        checked += len(texts)
        for index, words in found.items():
            problems.append(f"{path}:{texts[index][0]}: {', '.join(words)}")

    for problem in problems:
        print(f"FAIL: unknown word {problem}", file=sys.stderr)
    if problems:
        print(f"FAIL: a typo, or slang to add to {args.words}", file=sys.stderr)
        return 1
    print(f"OK: {checked} lines spelled right")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

#!/usr/bin/env python3
"""Lists the generated emoji meanings whose CLDR keywords name a feeling, for a reviewer to read.

    tools/list_feeling_keywords.py [build/data/grymy.dat] [--all-groups]

An emoji without a meaning of ours shows its CLDR name and keywords, and for faces the keywords
often name the wrong feeling ("złość" beside a face that is only taken aback). The faces have
meanings of ours; this lists the rest: every generated entry outside "Buźki i emocje" (with
--all-groups, inside it too) whose keywords hold a word from FEELINGS, one a line:

    [group] emoji  feeling words found  |  the whole meaning

The reviewer reads them and writes a meaning of ours (data/emoji_meanings.dat) for those that
mislead. Exits 0; 1 when the file cannot be read.
"""

import argparse
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_emoji_dictionary import DASH, SEPARATOR, same_emoji_key  # noqa: E402 (the generator's own rules)

FACES_GROUP = "[Emoji: Buźki i emocje]"
# Words, and word beginnings, that name a feeling as CLDR's Polish keywords write them.
FEELING_WORDS = {"zły", "zła", "złe", "źli", "żal", "ból", "duma", "dumny", "dumna"}
FEELINGS = (
    "smut", "złoś", "gniew", "rozgniew", "wściek", "rozzłoszcz", "iryt", "zirytow", "zdenerw",
    "nerw", "radoś", "radosn", "szczęśl", "wesoł", "strach", "przestra", "przeraż", "lęk",
    "niepok", "wstyd", "zawstydz", "zażenow", "zazdro", "obrzydz", "wstręt", "zdziw", "zaskocz",
    "zdumi", "rozczarow", "zawód", "płacz", "płak", "rozpacz", "ulg", "nud", "znudz", "miłoś",
    "zakocha", "nienawi", "tęskn", "samotn", "cierpi",
)
WORD = re.compile(r"\w+")


def generated_keywords(meaning):
    """The keywords after the name, or None for a meaning without them."""
    return meaning.split(DASH, 1)[1] if DASH in meaning else None


def feelings_in(text):
    return sorted({w for w in WORD.findall(text.casefold()) if w in FEELING_WORDS or w.startswith(FEELINGS)})


def main(argv):
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("dictionary", nargs="?", default=os.path.join(root, "build", "data", "grymy.dat"))
    parser.add_argument("--meanings", default=os.path.join(root, "data", "emoji_meanings.dat"))
    parser.add_argument("--all-groups", action="store_true")
    args = parser.parse_args(argv)
    try:
        with open(args.dictionary, encoding="utf-8") as f:
            lines = f.read().split("\n")
        with open(args.meanings, encoding="utf-8") as f:
            ours = {same_emoji_key(line.split(SEPARATOR, 1)[0].strip(" "))
                    for line in f if SEPARATOR in line}
    except (OSError, UnicodeDecodeError) as err:
        print(f"list_feeling_keywords: {err}", file=sys.stderr)
        return 1

    group, listed = None, 0
    for line in lines:
        if line.startswith("[Emoji: "):
            group = line
            continue
        if group is None or SEPARATOR not in line or (group == FACES_GROUP and not args.all_groups):
            continue
        emoji, meaning = (part.strip(" ") for part in line.split(SEPARATOR, 1))
        keywords = generated_keywords(meaning)
        if same_emoji_key(emoji) in ours or keywords is None:
            continue
        found = feelings_in(keywords)
        if found:
            print(f"{group} {emoji}  {', '.join(found)}  |  {meaning}")
            listed += 1
    print(f"{listed} generated meanings name a feeling", file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

#!/usr/bin/env python3
"""Writes a made-up grymy.dat of any size, the same bytes for the same arguments.

    tools/gen_dictionary.py --lines 1000000 -o /tmp/big/grymy.dat
    tools/gen_dictionary.py --lines 50 --seed 7 --non-entries 0.3 --encoding windows-1250 --eol crlf

Entries look like the bundled dictionary ("  :-)  ## uśmiech, zadowolenie"): western emoticons
(about one in eight begins with ":-"), kaomoji and emoji, meanings of two or three Polish words. Now and
then a line tests the loader's rules: no spaces round "##", a second "##" in the meaning, a tab, an
empty emoticon or meaning. Non-entry lines are group titles, single "#" comments, blank lines and
lines of spaces. A line averages about 26 bytes in UTF-8.

Only random.Random(seed).random() is used: Python promises that sequence stays the same from one
version to the next, so a seed names one file for good. On stdout it prints the line, entry and byte
counts, which a caller can check a loader against.
"""

import argparse
import random
import sys

EYES = [":", ":", ":", ":", ";", "8", "=", "X", "B", ":'"]
NOSES = ["-", "-", "-", "", "", "o", "^", "'", "-"]
MOUTHS = [")", "(", "D", "P", "p", "/", "|", "*", "O", "]", "[", "@", "$", "S", "))", "((", ">", "<"]
KAOMOJI_ASCII = ["(^_^)", "(^o^)/", "m(_ _)m", "(>_<)", "o_O", "^^;", "(-_-)zzz", "\\o/", "<3",
                 "(*_*)", "(T_T)", "(^.^)", "(~_~)", "d(^_^)b", "=^.^="]
KAOMOJI_UNICODE = ["(╯°□°)╯︵ ┻━┻", "¯\\_(ツ)_/¯", "(ʘ‿ʘ)", "ಠ_ಠ", "(•‿•)", "(ಥ﹏ಥ)", "ᕕ( ᐛ )ᕗ",
                   "(づ｡◕‿‿◕｡)づ", "(=^･ω･^=)", "ヽ(°〇°)ﾉ", "(¬‿¬)", "(✿◠‿◠)", "😀", "🙂", "😉",
                   "😢", "🤔", "(ᵔᴥᵔ)", "ʕ•ᴥ•ʔ", "(⌐■_■)"]
WORDS_POLISH = ["uśmiech", "zadowolenie", "mrugnięcie", "żartuję", "złość", "zdziwienie", "język",
                "pocałunek", "płacz", "śmiech", "zakłopotanie", "wściekłość", "róża", "gęś",
                "jaźń", "żółw", "źdźbło", "ćma", "łódź", "pióro", "szczęście", "smutną", "miłość",
                "zażółć", "gęślą", "ból", "wąsy", "okulary słoneczne", "cześć", "dzięki"]
WORDS_ASCII = ["smutek", "radosny", "kot", "pies", "tak", "nie", "super", "hura", "dobrze", "bardzo",
               "serce", "aniol", "diabel", "okulary", "krzyk", "sen", "nuda",
               "mina", "oczko", "kwiat", "broda", "wino", "ryba", "zero", "robot", "klaun"]
TITLES = ["Uśmiechy", "Smutki", "Zdziwienie", "Różne", "Kaomoji", "Zwierzęta", "Inne"]
EOLS = {"lf": "\n", "crlf": "\r\n", "cr": "\r"}


class Dice:
    def __init__(self, seed):
        self.random = random.Random(seed).random

    def chance(self, share):
        return self.random() < share

    def pick(self, items):
        return items[int(self.random() * len(items))]


def emoticon(dice, kaomoji_share, unicode_ok):
    if dice.chance(kaomoji_share):
        if unicode_ok and dice.chance(0.6):
            return dice.pick(KAOMOJI_UNICODE)
        return dice.pick(KAOMOJI_ASCII)
    return dice.pick(EYES) + dice.pick(NOSES) + dice.pick(MOUTHS)


def meaning(dice, polish_share):
    words = [dice.pick(WORDS_POLISH) if dice.chance(polish_share) else dice.pick(WORDS_ASCII)
             for _ in range(2 + int(dice.random() * 2))]
    return (", " if dice.chance(0.5) else " ").join(words)


def entry_line(dice, args, unicode_ok):
    face = emoticon(dice, args.kaomoji, unicode_ok)
    text = meaning(dice, args.polish)
    quirk = dice.random()
    if quirk < 0.03:
        return f"{face}##{text}"
    if quirk < 0.05:
        return f"{face} ## {text} ## {dice.pick(WORDS_ASCII)}"
    if quirk < 0.06:
        return f"\t{face} ##\t{text}"
    if quirk < 0.065:
        return f"## {text}"
    if quirk < 0.07:
        return f"{face} ##"
    lead = "  " if quirk > 0.9 else ""
    return f"{lead}{face}{' ' * (1 + int(dice.random() * 2))}## {text}"


def other_line(dice, index):
    kind = dice.random()
    if kind < 0.4:
        return ""
    if kind < 0.7:
        return f"[{dice.pick(TITLES)} {index}]"
    if kind < 0.9:
        return f"# {dice.pick(TITLES).lower()} #"
    return " " * (1 + int(dice.random() * 4))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--lines", type=int, required=True, help="lines in the file")
    parser.add_argument("--seed", type=int, default=1, help="the same seed gives the same file")
    parser.add_argument("--non-entries", type=float, default=0.1,
                        help="share of lines without '##' (default 0.1)")
    parser.add_argument("--kaomoji", type=float, default=0.2,
                        help="share of entries that are kaomoji or emoji (default 0.2)")
    parser.add_argument("--polish", type=float, default=0.5,
                        help="share of meaning words with Polish letters (default 0.5)")
    parser.add_argument("--encoding", choices=["utf-8", "windows-1250"], default="utf-8",
                        help="windows-1250 keeps to the kaomoji that code page can write")
    parser.add_argument("--eol", choices=sorted(EOLS), default="lf", help="line end (default lf)")
    parser.add_argument("--bom", action="store_true", help="begin a UTF-8 file with a BOM")
    parser.add_argument("-o", "--output", help="file to write (default: standard output)")
    args = parser.parse_args()
    if args.lines < 0:
        parser.error("--lines must not be negative")

    dice = Dice(args.seed)
    unicode_ok = args.encoding == "utf-8"
    lines = []
    entries = 0
    for index in range(args.lines):
        if dice.chance(args.non_entries):
            lines.append(other_line(dice, index))
        else:
            lines.append(entry_line(dice, args, unicode_ok))
            entries += 1
    eol = EOLS[args.eol]
    data = (eol.join(lines) + eol if lines else "").encode(args.encoding)
    if args.bom and unicode_ok:
        data = b"\xef\xbb\xbf" + data

    if args.output:
        with open(args.output, "wb") as out:
            out.write(data)
        print(f"lines {args.lines} entries {entries} bytes {len(data)}")
    else:
        sys.stdout.buffer.write(data)


if __name__ == "__main__":
    main()

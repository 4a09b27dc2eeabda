#!/usr/bin/env python3
"""Writes the program's grymy.dat: the hand-written emoticons, then every emoji.

    tools/gen_emoji_dictionary.py -o build/data/grymy.dat

The hand-written data/grymy.dat comes first, byte for byte. Then one group per emoji group of
emoji-test.txt, titled in Polish, with one entry a line in Unicode's order:

    <emoji, fully qualified> ## <meaning>

The meaning is the Polish name from Unicode CLDR, then the CLDR keywords the name does not
already say ("twarz ze łzami radości – łzy, śmiech"), or, for an emoji that
data/emoji_meanings.dat explains, "<name> – <our meaning>" (the dash, not a colon: flag names
have one already, "flaga: Polska"; the en dash, as everywhere in the dictionary).

Left out: skin-tone variants (a toned emoji reads as its base), the Component group (skin tones
and hair parts on their own; in chats they come inside sequences that are entries of their own),
an emoji with no Polish name and no meaning of ours, and an emoji the hand-written part already
lists (with or without U+FE0F), so that no emoji has two entries.

Our meanings may be written for a newer Emoji version than the emoji-test.txt at hand: a line
"# Emoji: 17.0" in data/emoji_meanings.dat says which, and a meaning for an emoji the older list
lacks is then left out (and counted), where otherwise it stops the build as an unknown emoji.

Any problem stops the build with a message naming the file; the output is written to a temporary
file and renamed, so it is either whole or untouched.
"""

import argparse
import os
import re
import sys
import tempfile
import xml.etree.ElementTree as ET

SEPARATOR = "##"
# Between the name and the rest; our meanings use the same dash inside them.
DASH = " – "
VS16 = "\ufe0f"
SKIN_TONES = range(0x1F3FB, 0x1F3FF + 1)
COMPONENT_GROUP = "Component"
GROUP_TITLES = {
    "Smileys & Emotion": "Buźki i emocje",
    "People & Body": "Ludzie i ciało",
    "Animals & Nature": "Zwierzęta i przyroda",
    "Food & Drink": "Jedzenie i napoje",
    "Travel & Places": "Podróże i miejsca",
    "Activities": "Aktywności",
    "Objects": "Przedmioty",
    "Symbols": "Symbole",
    "Flags": "Flagi",
}
SOURCE_NOTE = ("# Emoji: nazwy i słowa kluczowe pochodzą z danych Unicode CLDR (licencja Unicode), "
               "objaśnienia najczęstszych emoji są nasze (data/emoji_meanings.dat).")
DEBIAN_EMOJI_TEST = "/usr/share/unicode/emoji/emoji-test.txt"
DEBIAN_CLDR = "/usr/share/unicode/cldr/common"


class BuildError(Exception):
    pass


def read_text(path, what):
    try:
        with open(path, "rb") as f:
            data = f.read()
    except OSError as err:
        raise BuildError(f"cannot read {what} {path}: {err.strerror}")
    try:
        return data, data.decode("utf-8")
    except UnicodeDecodeError as err:
        line = data[: err.start].count(b"\n") + 1
        raise BuildError(f"{path}:{line}: not valid UTF-8")


def key(sequence):
    """CLDR writes its sequences without U+FE0F, and people write them either way."""
    return sequence.replace(VS16, "")


def emoji_version(text, label):
    """The version a "# <label>: 15.1" line of the text names, as (15, 1), or None."""
    found = re.search(rf"^# {label}: (\d+)\.(\d+)\b", text, re.MULTILINE)
    return (int(found[1]), int(found[2])) if found else None


def read_emoji_test(path):
    """Returns ([(group, emoji)], version) with the fully-qualified emoji that can be entries, in
    file order, and the Emoji version the file names (None when it names none)."""
    _, text = read_text(path, "the emoji list (package unicode-data)")
    group = None
    emoji = []
    for line in text.splitlines():
        if line.startswith("# group:"):
            group = line[len("# group:"):].strip()
            continue
        if not line.strip() or line.startswith("#") or ";" not in line:
            continue
        points, rest = line.split(";", 1)
        if rest.split("#", 1)[0].strip() != "fully-qualified" or group == COMPONENT_GROUP:
            continue
        sequence = "".join(chr(int(p, 16)) for p in points.split())
        if not any(ord(c) in SKIN_TONES for c in sequence):
            emoji.append((group, sequence))
    return emoji, emoji_version(text, "Version")


def read_annotations(paths):
    """Returns {key: (name, [keywords])}; an earlier file wins over a later one."""
    names, keywords = {}, {}
    for path in paths:
        data, _ = read_text(path, "the Polish emoji names (package unicode-cldr-core)")
        try:
            root = ET.fromstring(data)
        except ET.ParseError as err:
            raise BuildError(f"{path}:{err.position[0]}: not well-formed XML")
        for node in root.iter("annotation"):
            cp, text = node.get("cp"), " ".join((node.text or "").split())
            if not cp or not text:
                continue
            if node.get("type") == "tts":
                names.setdefault(key(cp), text)
            else:
                keywords.setdefault(key(cp), [k.strip() for k in text.split("|") if k.strip()])
    return {k: (name, keywords.get(k, [])) for k, name in names.items()}


def entry_fields(line):
    left, right = line.split(SEPARATOR, 1)
    return left.strip(" "), right.strip(" ")


def read_meanings(path, known, hand_listed, data_version):
    """Returns ({emoji: our meaning}, how many were left out as newer than the emoji list);
    known maps key(emoji) to its fully-qualified form."""
    _, text = read_text(path, "our emoji meanings")
    written_for = emoji_version(text, "Emoji")
    newer_allowed = written_for is not None and data_version is not None and data_version < written_for
    meanings, lines, newer = {}, {}, set()
    for number, line in enumerate(text.split("\n"), 1):
        if SEPARATOR not in line:
            continue
        written, meaning = entry_fields(line)
        where = f"{path}:{number}"
        if not meaning or SEPARATOR in meaning:
            raise BuildError(f"{where}: the meaning of {written} is empty or holds another '##'")
        emoji = known.get(key(written))
        if emoji is None and newer_allowed:
            if key(written) in newer:
                raise BuildError(f"{where}: {written} is already listed")
            newer.add(key(written))
            continue
        if emoji is None:
            raise BuildError(f"{where}: {written!r} is not a fully-qualified emoji of emoji-test.txt "
                             "that can be an entry (no skin tones, no components)")
        if emoji in lines:
            raise BuildError(f"{where}: {written} is already listed at line {lines[emoji]}")
        if key(emoji) in hand_listed:
            raise BuildError(f"{where}: {written} is explained by the hand-written dictionary already")
        meanings[emoji], lines[emoji] = meaning, number
    return meanings, len(newer)


def generated_meaning(name, keywords):
    """The name, then the keywords that add a word the name lacks."""
    said = set(re.findall(r"\w+", name.casefold()))
    extra = []
    for word in keywords:
        if not set(re.findall(r"\w+", word.casefold())) <= said and word not in extra:
            extra.append(word)
    return f"{name}{DASH}{', '.join(extra)}" if extra else name


def our_meaning(name, ours):
    """Our text after the name, unless it starts with the name as a whole word already."""
    if name is None or re.match(re.escape(name.casefold()) + r"(?!\w)", ours.casefold()):
        return ours
    return f"{name}{DASH}{ours}"


def build(args):
    for path in (args.dictionary, args.meanings, args.emoji_test, *args.annotations):
        if not os.path.isfile(path):
            raise BuildError(f"cannot read {path}: no such file (the emoji list comes from the "
                             "Debian package unicode-data, the Polish names from unicode-cldr-core)")
    hand_bytes, hand_text = read_text(args.dictionary, "the hand-written dictionary")
    hand_listed = {key(entry_fields(line)[0]) for line in hand_text.splitlines() if SEPARATOR in line}

    emoji, data_version = read_emoji_test(args.emoji_test)
    annotations = read_annotations(args.annotations)
    meanings, newer = read_meanings(args.meanings, {key(e): e for _, e in emoji}, hand_listed,
                                    data_version)

    lines, group = [], None
    counts = {"entries": 0, "ours": 0, "unnamed": 0, "hand-written": 0, "newer": newer}
    for emoji_group, e in emoji:
        name = annotations.get(key(e), (None, []))[0]
        if key(e) in hand_listed:
            counts["hand-written"] += 1
            continue
        if e in meanings:
            meaning = our_meaning(name, meanings[e])
            counts["ours"] += 1
        elif name is not None:
            meaning = generated_meaning(*annotations[key(e)])
        else:
            counts["unnamed"] += 1
            continue
        if SEPARATOR in meaning:
            raise BuildError(f"the CLDR text for {e} holds '##': {meaning!r}")
        if emoji_group != group:
            group = emoji_group
            lines += ["", f"[Emoji: {GROUP_TITLES.get(group, group)}]"]
        lines.append(f"{e} {SEPARATOR} {meaning}")
        counts["entries"] += 1
    counts["groups"] = sum(1 for line in lines if line.startswith("[Emoji: "))

    if counts["entries"] < args.min_entries:
        raise BuildError(f"only {counts['entries']} emoji entries from {args.emoji_test} and "
                         f"{', '.join(args.annotations)}; at least {args.min_entries} are needed")

    head = hand_bytes if hand_bytes.endswith(b"\n\n") else hand_bytes + (b"\n" if hand_bytes.endswith(b"\n") else b"\n\n")
    section = "\n".join([SOURCE_NOTE] + lines) + "\n\n"
    return head + section.encode("utf-8"), counts


def write_whole(path, data):
    folder = os.path.dirname(os.path.abspath(path))
    os.makedirs(folder, exist_ok=True)
    fd, temp = tempfile.mkstemp(dir=folder, prefix=".grymy-", suffix=".tmp")
    try:
        with os.fdopen(fd, "wb") as f:
            f.write(data)
        # mkstemp makes the file private; the dictionary is installed for every user to read.
        os.chmod(temp, 0o644)
        os.replace(temp, path)
    except BaseException:
        os.unlink(temp)
        raise


def main(argv):
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description="Write grymy.dat with the emoji section.")
    parser.add_argument("-o", "--output", required=True)
    parser.add_argument("--dictionary", default=os.path.join(root, "data", "grymy.dat"))
    parser.add_argument("--meanings", default=os.path.join(root, "data", "emoji_meanings.dat"))
    parser.add_argument("--emoji-test", default=DEBIAN_EMOJI_TEST)
    parser.add_argument("--annotations", nargs=2, metavar=("PL_XML", "DERIVED_PL_XML"),
                        default=[f"{DEBIAN_CLDR}/annotations/pl.xml",
                                 f"{DEBIAN_CLDR}/annotationsDerived/pl.xml"])
    parser.add_argument("--min-entries", type=int, default=1500)
    args = parser.parse_args(argv)

    try:
        data, counts = build(args)
        write_whole(args.output, data)
    except BuildError as err:
        print(f"gen_emoji_dictionary: error: {err}", file=sys.stderr)
        return 1
    print(f"gen_emoji_dictionary: {counts['entries']} emoji in {counts['groups']} groups, "
          f"{counts['ours']} with our meaning; left out: {counts['unnamed']} without a Polish name, "
          f"{counts['hand-written']} listed by hand, {counts['newer']} meanings of emoji newer than "
          f"{args.emoji_test} -> {args.output}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

#!/usr/bin/env python3
"""Writes the program's grymy.dat: the hand-written emoticons, then every emoji.

    tools/gen_emoji_dictionary.py -o build/data/grymy.dat \
        --emoji-list data-by-emoji.json --annotations annotations.json annotationsDerived.json

The emoji list is Unicode's, in one of two forms: the npm package unicode-emoji-json's
data-by-emoji.json (Emoji 17.0, the build's default) or emoji-test.txt (Debian's unicode-data,
15.0). The Polish names and keywords are CLDR's annotations and derived annotations for pl, as
the npm packages cldr-annotations-full and cldr-annotations-derived-full give them (.json) or as
Debian's unicode-cldr-core does (.xml).

The hand-written data/grymy.dat comes first, byte for byte. Then one group per emoji group of
the list, titled in Polish, with one entry a line in Unicode's order:

    <emoji, fully qualified> ## <meaning>

The meaning is the Polish name from Unicode CLDR, then the CLDR keywords the name does not
already say ("twarz ze łzami radości – łzy, śmiech"; the en dash, not a colon: flag names have
one already, "flaga: Polska"), or, for an emoji that data/emoji_meanings.dat explains, our
meaning first and the name after it in brackets, "<our meaning> (<name>)": the meaning box
shows some 35 characters, and they must be ours ("nerwowy śmieszek …", not "uśmiechnięta twarz
z otwartymi ustami…"), while the name still says what the picture is.

Left out: skin-tone variants (a toned emoji reads as its base), the Component group (skin tones
and hair parts on their own; in chats they come inside sequences that are entries of their own),
an emoji with no Polish name and no meaning of ours, and an emoji the hand-written part already
lists, so that no emoji has two entries. Two texts are the same emoji when they differ only in
variation selectors and skin tones (same_emoji_key); the program's finder reads them alike too.

Our meanings may be written for a newer Emoji version than the emoji list at hand: a line
"# Emoji: 17.0" in data/emoji_meanings.dat says which, and a meaning for an emoji the older list
lacks is then left out (and counted), where otherwise it stops the build as an unknown emoji.

Any problem stops the build with a message naming the file; the output is written to a temporary
file and renamed, so it is either whole or untouched.
"""

import argparse
import json
import os
import re
import sys
import tempfile
import xml.etree.ElementTree as ET

SEPARATOR = "##"
# Between a name and its keywords; our meanings use the same dash inside them.
DASH = " – "
# Around the name after our meaning: brackets, since the dash is already ours.
NAME_OPEN, NAME_CLOSE = " (", ")"
VS15, VS16 = "\ufe0e", "\ufe0f"
SKIN_TONES = range(0x1F3FB, 0x1F3FF + 1)
# What same_emoji_key drops: the presentation selectors and the five skin tones.
NOT_IDENTITY = {ord(VS15): None, ord(VS16): None, **{tone: None for tone in SKIN_TONES}}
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
SOURCES = ("the emoji list and the Polish names come from the npm packages unicode-emoji-json, "
           "cldr-annotations-full and cldr-annotations-derived-full (scripts/install-deps.sh npm) "
           "or from the Debian packages unicode-data and unicode-cldr-core")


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


def same_emoji_key(text):
    """Equal for two texts that are the same emoji: CLDR writes its sequences without U+FE0F,
    people write them with or without it (or with U+FE0E), and a toned emoji reads as its base."""
    return text.translate(NOT_IDENTITY)


def has_skin_tone(text):
    return any(ord(c) in SKIN_TONES for c in text)


def emoji_version(text, label):
    """The version a "# <label>: 15.1" line of the text names, as (15, 1), or None."""
    found = re.search(rf"^# {label}: (\d+)\.(\d+)\b", text, re.MULTILINE)
    return (int(found[1]), int(found[2])) if found else None


def version_pair(text):
    """ "15.1" as (15, 1); None for anything else."""
    found = re.fullmatch(r"(\d+)\.(\d+)", text or "")
    return (int(found[1]), int(found[2])) if found else None


def can_be_entry(group, sequence):
    """A toned emoji reads as its base, and the Component group's skin tones and hair parts come
    inside sequences that are entries of their own."""
    return group != COMPONENT_GROUP and not has_skin_tone(sequence)


def read_emoji_test(path):
    """emoji-test.txt: the fully-qualified emoji that can be entries."""
    _, text = read_text(path, "the emoji list")
    group = None
    emoji = []
    for line in text.splitlines():
        if line.startswith("# group:"):
            group = line[len("# group:"):].strip()
            continue
        if not line.strip() or line.startswith("#") or ";" not in line:
            continue
        points, rest = line.split(";", 1)
        status, _, comment = rest.partition("#")
        if status.strip() != "fully-qualified":
            continue
        sequence = "".join(chr(int(p, 16)) for p in points.split())
        version = re.search(r"\bE(\d+\.\d+)\b", comment)
        if can_be_entry(group, sequence):
            emoji.append((group, sequence, version_pair(version[1]) if version else None))
    return emoji, emoji_version(text, "Version")


def read_emoji_json(path):
    """unicode-emoji-json's data-by-emoji.json: Unicode's fully-qualified emoji in Unicode's
    order, each with its group and Emoji version; its data version is its newest emoji's."""
    data, _ = read_text(path, "the emoji list")
    try:
        listed = json.loads(data)
        emoji = [(fields["group"], sequence, version_pair(fields.get("emoji_version")))
                 for sequence, fields in listed.items()]
    except (ValueError, AttributeError, KeyError, TypeError) as err:
        raise BuildError(f"{path}: not an emoji list of unicode-emoji-json ({err})")
    emoji = [(group, sequence, version) for group, sequence, version in emoji
             if can_be_entry(group, sequence)]
    return emoji, max((version for _, _, version in emoji if version), default=None)


def read_emoji_list(path):
    """Returns ([(group, emoji, Emoji version)], the list's Emoji version) with the
    fully-qualified emoji that can be entries, in Unicode's order; versions are pairs (15, 1)
    or None where the list names none."""
    return read_emoji_json(path) if path.endswith(".json") else read_emoji_test(path)


def annotations_from_xml(path, data):
    """CLDR's LDML: <annotation cp="…" type="tts">name</annotation> and keywords split by |."""
    try:
        root = ET.fromstring(data)
    except ET.ParseError as err:
        raise BuildError(f"{path}:{err.position[0]}: not well-formed XML")
    for node in root.iter("annotation"):
        cp, text = node.get("cp"), " ".join((node.text or "").split())
        if cp and text:
            if node.get("type") == "tts":
                yield cp, text, None
            else:
                yield cp, None, [k.strip() for k in text.split("|") if k.strip()]


def annotations_from_json(path, data):
    """CLDR's JSON: {"annotations"|"annotationsDerived": {"annotations": {cp: {"tts": [name],
    "default": [keywords]}}}}."""
    try:
        document = json.loads(data)
        (_, top), = document.items()
        for cp, fields in top["annotations"].items():
            names = [" ".join(n.split()) for n in fields.get("tts", []) if n.strip()]
            keywords = [k.strip() for k in fields.get("default", []) if k.strip()]
            yield cp, names[0] if names else None, keywords or None
    except (ValueError, AttributeError, KeyError, TypeError) as err:
        raise BuildError(f"{path}: not CLDR's annotations in JSON ({err})")


def read_annotations(paths):
    """Returns {same_emoji_key: (name, [keywords])}; an earlier file wins over a later one.
    Anything holding a skin tone is passed over: a toned sequence's key is its base's, and so
    must be its name, and a lone tone's key is empty."""
    names, keywords = {}, {}
    for path in paths:
        data, _ = read_text(path, "the Polish emoji names")
        reader = annotations_from_json if path.endswith(".json") else annotations_from_xml
        for cp, name, words in list(reader(path, data)):
            if has_skin_tone(cp):
                continue
            if name:
                names.setdefault(same_emoji_key(cp), name)
            if words:
                keywords.setdefault(same_emoji_key(cp), words)
    return {k: (name, keywords.get(k, [])) for k, name in names.items()}


def entry_fields(line):
    left, right = line.split(SEPARATOR, 1)
    return left.strip(" "), right.strip(" ")


def read_meanings(path, known, hand_listed, data_version):
    """Returns ({emoji: our meaning}, how many were left out as newer than the emoji list);
    known maps same_emoji_key(emoji) to its fully-qualified form."""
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
        # A toned emoji is its base's entry, so a meaning must be written for the base.
        emoji = None if has_skin_tone(written) else known.get(same_emoji_key(written))
        if emoji is None and newer_allowed and not has_skin_tone(written):
            if same_emoji_key(written) in newer:
                raise BuildError(f"{where}: {written} is already listed")
            newer.add(same_emoji_key(written))
            continue
        if emoji is None:
            raise BuildError(f"{where}: {written!r} is not a fully-qualified emoji of the emoji list "
                             "that can be an entry (no skin tones, no components)")
        if emoji in lines:
            raise BuildError(f"{where}: {written} is already listed at line {lines[emoji]}")
        if same_emoji_key(emoji) in hand_listed:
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


def named_at_end(name):
    """What follows our meaning when the name comes after it: " (<name>)"."""
    return f"{NAME_OPEN}{name}{NAME_CLOSE}"


def our_meaning(name, ours):
    """Our text, then the name in brackets, unless the text ends with it already (where older
    CLDR data lacks the name, we write it ourselves) or there is no name."""
    if name is None or ours.casefold().endswith(named_at_end(name).casefold()):
        return ours
    return f"{ours}{named_at_end(name)}"


def version_text(version):
    return f"{version[0]}.{version[1]}" if version else "?"


def build(args):
    for path in (args.dictionary, args.meanings, args.emoji_list, *args.annotations):
        if not os.path.isfile(path):
            raise BuildError(f"cannot read {path}: no such file ({SOURCES})")
    hand_bytes, hand_text = read_text(args.dictionary, "the hand-written dictionary")
    hand_listed = {same_emoji_key(entry_fields(line)[0])
                   for line in hand_text.splitlines() if SEPARATOR in line}

    emoji, data_version = read_emoji_list(args.emoji_list)
    annotations = read_annotations(args.annotations)
    meanings, newer = read_meanings(args.meanings, {same_emoji_key(e): e for _, e, _ in emoji},
                                    hand_listed, data_version)

    lines, group, listed = [], None, set()
    counts = {"entries": 0, "ours": 0, "unnamed": 0, "hand-written": 0, "newer": newer,
              "by version": {}}
    for emoji_group, e, version in emoji:
        name, keywords = annotations.get(same_emoji_key(e), (None, []))
        if same_emoji_key(e) in hand_listed:
            counts["hand-written"] += 1
            continue
        if same_emoji_key(e) in listed:
            raise BuildError(f"{args.emoji_list} lists {e} twice (with other selectors or tones)")
        if e in meanings:
            meaning = our_meaning(name, meanings[e])
            counts["ours"] += 1
        elif name is not None:
            meaning = generated_meaning(name, keywords)
        else:
            counts["unnamed"] += 1
            continue
        if SEPARATOR in meaning:
            raise BuildError(f"the CLDR text for {e} holds '##': {meaning!r}")
        if emoji_group != group:
            group = emoji_group
            lines += ["", f"[Emoji: {GROUP_TITLES.get(group, group)}]"]
        lines.append(f"{e} {SEPARATOR} {meaning}")
        listed.add(same_emoji_key(e))
        counts["entries"] += 1
        by_version = counts["by version"]
        by_version[version] = by_version.get(version, 0) + 1
    counts["groups"] = sum(1 for line in lines if line.startswith("[Emoji: "))

    if counts["entries"] < args.min_entries:
        raise BuildError(f"only {counts['entries']} emoji entries from {args.emoji_list} and "
                         f"{', '.join(args.annotations)}; at least {args.min_entries} are needed "
                         f"({counts['unnamed']} emoji have no Polish name there)")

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
    parser.add_argument("--emoji-list", required=True,
                        help="unicode-emoji-json's data-by-emoji.json or Unicode's emoji-test.txt")
    parser.add_argument("--annotations", nargs=2, metavar=("ANNOTATIONS", "DERIVED"),
                        required=True,
                        help="CLDR's Polish annotations and derived annotations, .json or .xml")
    parser.add_argument("--min-entries", type=int, default=1900)
    args = parser.parse_args(argv)

    try:
        data, counts = build(args)
        write_whole(args.output, data)
    except BuildError as err:
        print(f"gen_emoji_dictionary: error: {err}", file=sys.stderr)
        return 1
    versions = sorted(counts["by version"].items(), key=lambda item: item[0] or (0, 0))
    print(f"gen_emoji_dictionary: {counts['entries']} emoji in {counts['groups']} groups, "
          f"{counts['ours']} with our meaning; left out: {counts['unnamed']} without a Polish name, "
          f"{counts['hand-written']} listed by hand, {counts['newer']} meanings of emoji newer than "
          f"{args.emoji_list} -> {args.output}")
    print("gen_emoji_dictionary: entries by Emoji version: "
          + ", ".join(f"{version_text(v)}: {n}" for v, n in versions))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

#!/usr/bin/env python3
"""Checks the words of our two hand-written files and of the dictionary the build made from them.

    check_meanings.py RulesTest             # the rules below on made-up lines
    check_meanings.py ShippedMeaningsTest   # data/grymy.dat, data/emoji_meanings.dat and the built file

ShippedMeaningsTest reads the built dictionary named by GRYMKA_DICTIONARY_FILE (default
build/data/grymy.dat) and the Polish CLDR names from the annotation files the build read,
GRYMKA_EMOJI_ANNOTATIONS and GRYMKA_EMOJI_ANNOTATIONS_DERIVED (default: Debian's CLDR XML).

- Every emoji under "[Emoji: Buźki i emocje]" in the built file has a meaning of ours: a face
  read through CLDR's keywords alone often gets the wrong feeling. Only the faces the built file
  holds are checked, so a newer Emoji version brings its faces into the check by itself.
- No meaning of ours merely repeats the emoji's CLDR name: it adds at least two words of its own.
- No first-person form in the masculine only ("zrobiłem", "jestem ciekaw"): half of the readers
  are women; a neutral phrasing or both forms speak to everyone.
- One dash: the en dash with spaces; no em dash, no hyphen standing alone as a dash.
- Short: the meaning box shows about 35 characters of one line. A meaning in data/grymy.dat has at
  most 90 characters, our words in data/emoji_meanings.dat at most 110: the CLDR name in brackets
  after them is not counted, whether the generator adds it or we write it ourselves; characters
  are code points, as grymka-cli counts them.
- The box shows our words: in every emoji row of the built file with a meaning of ours, the first
  35 characters (all of ours, when they are fewer) are ours, not the CLDR name.
- No meaning of ours opens by saying its CLDR name again („ostrzeżenie – uwaga, ostrzeżenie”):
  within the first 40 characters no phrase is made of the name's words. Only the same word is
  seen, not a derived one („zmartwiona” – „zmartwienie”).
- The name goes at the end: a meaning of ours never begins with its own CLDR name; where older
  CLDR data lacks the name, we write it ourselves after our words the way the generator does,
  " (<name>)". Our words themselves end in no bracket, so that the name's stands alone.
"""

import os
import re
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tools"))
# The build's own reading of the files and its own way of putting the name in front.
from gen_emoji_dictionary import (  # noqa: E402
    NAME_CLOSE, named_at_end, read_annotations, same_emoji_key)

SEPARATOR = "##"
DEBIAN_CLDR = "/usr/share/unicode/cldr/common"
FACES = "[Emoji: Buźki i emocje]"
WORD = re.compile(r"\w+")

# Nouns in the instrumental that end like a masculine past tense ("czołem do ziemi").
NOT_VERBS = {
    "czołem", "stołem", "kołem", "dołem", "aniołem", "popiołem", "kościołem", "ciałem", "kanałem",
    "hasłem", "światłem", "zapałem", "upałem", "zespołem", "działem", "udziałem", "materiałem",
    "sygnałem", "orłem", "osłem", "węzłem", "masłem", "krzesłem", "mydłem", "źródłem", "skrzydłem",
    "szkłem", "pudłem", "wiosłem", "tłem",
}
# "zrobiłem", "zrobiłbym", "poszedłem": the masculine past and conditional of the first person.
MASCULINE_VERB = re.compile(r"\b\w+ł(?:em|bym)\b")
# "jestem ciekaw", "czuję się niewidzialny": a masculine adjective about oneself.
MASCULINE_SELF = re.compile(
    r"\b(?:jestem|byłem|będę|zostałem|czuję się)\s+(?:taki\s+|bardzo\s+|znowu\s+|już\s+)?"
    r"(ciekaw|gotów|pewien|winien|godzien|\w+[yi])\b")
EM_DASHES = ("\u2014", "\u2015")  # — and ―
LONE_HYPHEN = re.compile(r"(?:^|\s)-(?:\s|$)")

LENGTH_CAPS = {"grymy.dat": 90, "emoji_meanings.dat": 110}
# The characters of one line the meaning box shows, give or take.
BOX = 35
# What the meaning box shows of our words, give or take: the meaning must be said by then.
OPENING = 40
# Phrases end at punctuation and at quotation marks: „zadzwoń do mnie” is a phrase of its own.
PHRASE_END = re.compile(r"[,;:!?.…()\[\]„”“\"–]")
# Too common to count as repeating a name ("gest NIE" – „nie ma mowy”).
FUNCTION_WORDS = {"się", "nie"}


def masculine_forms(text):
    """The words of the text that only a man could say of himself."""
    text = text.casefold()
    found = [m[0] for m in MASCULINE_VERB.finditer(text) if m[0] not in NOT_VERBS]
    return found + [m[1] for m in MASCULINE_SELF.finditer(text)]


def dash_problem(text):
    """What is wrong with the dashes of the text, or None."""
    if any(d in text for d in EM_DASHES):
        return "an em dash (write the en dash –)"
    if LONE_HYPHEN.search(text):
        return "a hyphen used as a dash (write the en dash –)"
    return None


def words_beyond(name, ours):
    """The words (three letters or more) of our meaning that its name lacks."""
    said = set(WORD.findall(name.casefold()))
    return {w for w in WORD.findall(ours.casefold()) if len(w) >= 3 and w not in said}


def over_cap(found, cap):
    """The entries whose meaning is longer than cap characters, with the length."""
    return [(number, emoticon, len(meaning)) for number, emoticon, meaning in found
            if len(meaning) > cap]


def our_words(name, ours):
    """Our meaning without the name in brackets we wrote after it ourselves, if we did."""
    end = named_at_end(name) if name else None
    if end and ours.casefold().endswith(end.casefold()):
        return ours[: -len(end)]
    return ours


def box_shows_ours(row, ours):
    """Whether the row of the built file opens with our words, as many as the box shows."""
    return row.startswith(ours[:BOX])


def name_words(text):
    return [w for w in WORD.findall(text.casefold()) if len(w) >= 3 and w not in FUNCTION_WORDS]


def opening_repeat(name, ours):
    """The words of the CLDR name that a phrase of our meaning's opening is made of (half of its
    words or more), or []. A name we write ourselves at the end is passed over."""
    ours = our_words(name, ours)
    said = set(name_words(name))
    # The opening, with the word it cuts kept whole.
    opening = ours[:OPENING] + re.match(r"\w*", ours[OPENING:])[0]
    for phrase in PHRASE_END.split(opening):
        words = name_words(phrase)
        repeated = [w for w in words if w in said]
        if repeated and 2 * len(repeated) >= len(words):
            return repeated
    return []


def name_problem(name, ours):
    """What is wrong when a meaning of ours begins with its own name (as a whole word), which
    the box would show in place of our words, or ends in a bracket of its own, which the name's
    would follow ("… (wolą 💀) (czaszka)"); None otherwise."""
    if re.match(re.escape(name.casefold()) + r"(?!\w)", ours.casefold()):
        return (f"begins with its name {name!r} "
                f"(write it at the end, {named_at_end(name)!r}, or leave it out)")
    if our_words(name, ours).endswith(NAME_CLOSE):
        return "ends in a bracket, and the name in brackets follows it"
    return None


def entries_of(text):
    """[(line number, emoticon, meaning)] of a text in the dictionary's format: as the loader and
    the generator read it, every line holding "##" is an entry, "#-) ## …" too."""
    found = []
    for number, line in enumerate(text.split("\n"), 1):
        if SEPARATOR in line:
            left, right = line.split(SEPARATOR, 1)
            found.append((number, left.strip(" "), right.strip(" ")))
    return found


def entries(path):
    with open(path, encoding="utf-8") as f:
        return entries_of(f.read())


def cldr_names(paths):
    """{same_emoji_key: Polish name} from CLDR's annotation files, JSON or XML."""
    return {key: name for key, (name, _) in read_annotations(paths).items()}


class RulesTest(unittest.TestCase):
    def test_masculine_first_person_is_found(self):
        cases = {
            "hehe, zrobiłem to": ["zrobiłem"],
            "szkoda, liczyłem na więcej": ["liczyłem"],
            "co ja właśnie przeczytałem": ["przeczytałem"],
            "poszedłem spać": ["poszedłem"],
            "zrobiłbym to jeszcze raz": ["zrobiłbym"],
            "boję się, ale jestem ciekaw": ["ciekaw"],
            "znowu jestem spłukany": ["spłukany"],
            "czuję się niewidzialny": ["niewidzialny"],
            # Neutral, feminine, third-person and nouns: nothing to find.
            "hehe, stało się": [],
            "zrobiłam to i zrobiłem to": ["zrobiłem"],
            "jestem cool, czuję się świetnie": [],
            "czołem do ziemi, pod stołem": [],
            "ktoś coś zawalił, był zmęczony": [],
            "jestem z tobą": [],
        }
        for text, expected in cases.items():
            with self.subTest(text):
                self.assertEqual(masculine_forms(text), expected)

    def test_dashes(self):
        cases = {
            "uśmiech – najczęstsza wersja": None,
            "słodko-smutny, disco-wygłup": None,
            "uśmiech — najczęstsza wersja": "an em dash",
            "uśmiech ― wersja": "an em dash",
            "uśmiech - najczęstsza wersja": "a hyphen",
            "- na początku": "a hyphen",
        }
        for text, expected in cases.items():
            with self.subTest(text):
                problem = dash_problem(text)
                if expected is None:
                    self.assertIsNone(problem)
                else:
                    self.assertTrue(problem and problem.startswith(expected), problem)

    def test_meanings_over_the_cap(self):
        cases = [
            # file text, cap, the lines over it
            ("x ## " + "a" * 90 + "\n[Grupa]\ny ## " + "a" * 91, 90, [3]),
            ("x ##   " + "a" * 90 + "   ", 90, []),  # the spaces around are no part of it
            ("x ## " + "ż" * 90, 90, []),  # characters, not UTF-8 bytes
            ("🏃‍➡️ ## " + "a" * 87 + "🏃‍➡️", 90, [1]),  # an emoji counts its code points
            ("#-) ## " + "a" * 91, 90, [1]),  # an emoticon may begin with "#"
            ("# " + "a" * 200 + "\n[" + "a" * 200 + "]", 90, []),  # comments and titles
        ]
        for text, cap, expected in cases:
            with self.subTest(text[:12]):
                self.assertEqual([number for number, _, _ in over_cap(entries_of(text), cap)],
                                 expected)

    def test_opening_repeats_the_name(self):
        cases = [
            # CLDR name, our meaning, the name's words a phrase of the opening is made of
            ("ostrzeżenie", "uwaga, ostrzeżenie; też zapowiedź spoilera", ["ostrzeżenie"]),
            ("strzał w 10", "strzał w dziesiątkę: trafione", ["strzał"]),
            ("płaczący kot", "kot we łzach: smutek, żal", ["kot"]),
            ("dłoń w geście „Zadzwoń do mnie”", "„zadzwoń do mnie” albo luz", ["zadzwoń", "mnie"]),
            ("twarz przewracająca oczami", "Przewracanie oczami: irytacja", ["oczami"]),
            ("różowe serce", "serce w różu: słodycz (różowe serce)", ["serce"]),
            # Nothing to find.
            # past the opening
            ("kosmiczny potwór", "gry wideo, zwłaszcza retro: automaty, piksele; kosmiczny stwór",
             []),
            ("bijące serce", "serce bije mocniej: ekscytacja", []),
            ("zmartwiona twarz", "zmartwienie, troska o kogoś", []),
            ("głowa kiwająca się pionowo", "„tak”, „zgadzam się”", []),
            # the name we write ourselves at the end, within the opening
            ("wstrząśnięta twarz", "szok, „aż mną zatrzęsło” (wstrząśnięta twarz)", []),
        ]
        for name, ours, expected in cases:
            with self.subTest(f"{name} – {ours}"):
                self.assertEqual(opening_repeat(name, ours), expected)

    def test_the_name_goes_at_the_end(self):
        cases = [
            # CLDR name, our meaning, is it wrong?
            ("kujon", "mądrala; kpina z kogoś, kto się wymądrza", False),
            ("wstrząśnięta twarz", "szok, „aż mną zatrzęsło” (wstrząśnięta twarz)", False),
            ("kot", "kotek: słodycz", False),  # whole words only
            ("kujon", "kujon, mądrala", True),
            ("bakłażan", "bakłażan: w żartach aluzja", True),
            ("Święty Mikołaj", "święty Mikołaj: prezenty", True),
            ("szare serce", "szare serce – stonowane uczucie", True),
            ("czaszka", "śmiech (zamiast 😂)", True),
            ("czaszka", "śmiech (zamiast 😂) (czaszka)", True),
        ]
        for name, ours, wrong in cases:
            with self.subTest(f"{name} – {ours}"):
                self.assertEqual(name_problem(name, ours) is not None, wrong)

    def test_our_words_without_the_name_we_wrote(self):
        self.assertEqual(our_words("szare serce", "spokój (Szare serce)"), "spokój")
        self.assertEqual(our_words("szare serce", "spokój (szare)"), "spokój (szare)")
        self.assertEqual(our_words(None, "spokój (szare serce)"), "spokój (szare serce)")

    def test_the_box_shows_our_words(self):
        nervous = "nerwowy śmieszek „hehe, no cóż”: ulga, zakłopotanie, przyznanie się do wpadki"
        name = "uśmiechnięta twarz z otwartymi ustami, oblana zimnym potem"
        cases = [
            # row of the built file, our meaning, does the box show ours?
            (f"{nervous} ({name})", nervous, True),
            ("buziak, flirt (całujące usta)", "buziak, flirt", True),  # all of ours, then the name
            (f"{name} – {nervous}", nervous, False),
            (f"{nervous[:20]} ({name})", nervous, False),  # ours cut short
        ]
        for row, ours, shown in cases:
            with self.subTest(row[:30]):
                self.assertEqual(box_shows_ours(row, ours), shown)

    def test_words_beyond_the_name(self):
        self.assertEqual(words_beyond("całująca twarz", "Całująca twarz"), set())
        self.assertEqual(words_beyond("czerwone serce", "czerwone serce, miłość"), {"miłość"})
        self.assertEqual(words_beyond("czaszka", "umieram ze śmiechu"), {"umieram", "śmiechu"})


class ShippedMeaningsTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.built_path = os.environ.get("GRYMKA_DICTIONARY_FILE") or os.path.join(
            ROOT, "build", "data", "grymy.dat")
        cls.cldr = [os.environ.get("GRYMKA_EMOJI_ANNOTATIONS") or f"{DEBIAN_CLDR}/annotations/pl.xml",
                    os.environ.get("GRYMKA_EMOJI_ANNOTATIONS_DERIVED")
                    or f"{DEBIAN_CLDR}/annotationsDerived/pl.xml"]
        cls.dictionary = entries(os.path.join(ROOT, "data", "grymy.dat"))
        cls.meanings_path = os.path.join(ROOT, "data", "emoji_meanings.dat")
        cls.meanings = entries(cls.meanings_path)
        cls.ours = {same_emoji_key(emoji): text for _, emoji, text in cls.meanings}
        cls.files = (("data/grymy.dat", cls.dictionary), ("data/emoji_meanings.dat", cls.meanings))

    def our_texts(self):
        for path, found in self.files:
            for number, emoticon, meaning in found:
                yield f"{path}:{number} {emoticon}", meaning

    def test_every_face_of_the_built_file_has_our_meaning(self):
        with open(self.built_path, encoding="utf-8") as f:
            lines = f.read().split("\n")
        group, faces, missing = None, 0, []
        for line in lines:
            if line.startswith("[Emoji: "):
                group = line
            elif group == FACES and SEPARATOR in line:
                emoji, meaning = (part.strip(" ") for part in line.split(SEPARATOR, 1))
                faces += 1
                ours = self.ours.get(same_emoji_key(emoji))
                if ours is None or not meaning.startswith(ours):
                    missing.append(f"{emoji} ## {meaning}")
        self.assertGreater(faces, 150, f"{FACES} missing or short in {self.built_path}")
        self.assertEqual(missing, [], f"faces without a meaning of ours ({self.meanings_path})")

    def test_no_meaning_of_ours_merely_repeats_its_name(self):
        names = cldr_names(self.cldr)
        repeats = []
        for number, emoji, text in self.meanings:
            name = names.get(same_emoji_key(emoji))
            if name is not None and len(words_beyond(name, text)) < 2:
                repeats.append(f"line {number}: {emoji} {name!r} ## {text!r}")
        self.assertEqual(repeats, [])

    def test_no_first_person_in_the_masculine_only(self):
        found = [f"{where}: {forms} in {text!r}" for where, text in self.our_texts()
                 if (forms := masculine_forms(text))]
        self.assertEqual(found, [])

    def test_meanings_within_the_caps(self):
        names = cldr_names(self.cldr)
        for path, found in self.files:
            cap = LENGTH_CAPS[os.path.basename(path)]
            # The name in brackets after our words is no part of them.
            found = [(number, emoticon, our_words(names.get(same_emoji_key(emoticon)), text))
                     for number, emoticon, text in found]
            with self.subTest(path):
                self.assertEqual(over_cap(found, cap), [], f"meanings over {cap} characters")

    def test_the_box_shows_our_words_first(self):
        names = cldr_names(self.cldr)
        with open(self.built_path, encoding="utf-8") as f:
            rows = {same_emoji_key(emoji): row for _, emoji, row in entries_of(f.read())}
        checked, hidden = 0, []
        for number, emoji, text in self.meanings:
            row = rows.get(same_emoji_key(emoji))
            if row is None:
                continue  # newer than the emoji list the build read
            checked += 1
            if not box_shows_ours(row, our_words(names.get(same_emoji_key(emoji)), text)):
                hidden.append(f"line {number}: {emoji} ## {row}")
        self.assertGreater(checked, 150, f"our emoji rows missing from {self.built_path}")
        self.assertEqual(hidden, [], f"rows whose first {BOX} characters are not ours")

    def test_no_meaning_opens_by_repeating_its_name(self):
        names = cldr_names(self.cldr)
        found = [f"line {number}: {emoji} {name!r} – {text!r}: {repeated}"
                 for number, emoji, text in self.meanings
                 if (name := names.get(same_emoji_key(emoji)))
                 and (repeated := opening_repeat(name, text))]
        self.assertEqual(found, [])

    def test_the_name_goes_at_the_end(self):
        names = cldr_names(self.cldr)
        found = [f"line {number}: {emoji}: {problem}" for number, emoji, text in self.meanings
                 if (name := names.get(same_emoji_key(emoji)))
                 and (problem := name_problem(name, text))]
        self.assertEqual(found, [])

    def test_one_dash_style(self):
        found = [f"{where}: {problem}: {text!r}" for where, text in self.our_texts()
                 if (problem := dash_problem(text))]
        self.assertEqual(found, [])
        with open(self.built_path, encoding="utf-8") as f:
            built = f.read()
        self.assertFalse([d for d in EM_DASHES if d in built], f"an em dash in {self.built_path}")


if __name__ == "__main__":
    unittest.main()

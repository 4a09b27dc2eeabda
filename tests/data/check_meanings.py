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
"""

import os
import re
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tools"))
from gen_emoji_dictionary import read_annotations, same_emoji_key  # noqa: E402 (the build's own reading)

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


def entries(path):
    """[(line number, emoticon, meaning)] of a file in the dictionary's format."""
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    found = []
    for number, line in enumerate(lines, 1):
        if SEPARATOR in line and not line.startswith("#"):
            left, right = line.split(SEPARATOR, 1)
            found.append((number, left.strip(" "), right.strip(" ")))
    return found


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

    def our_texts(self):
        for path, found in (("data/grymy.dat", self.dictionary), ("data/emoji_meanings.dat", self.meanings)):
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
                if ours is None or not meaning.endswith(ours):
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

    def test_one_dash_style(self):
        found = [f"{where}: {problem}: {text!r}" for where, text in self.our_texts()
                 if (problem := dash_problem(text))]
        self.assertEqual(found, [])
        with open(self.built_path, encoding="utf-8") as f:
            built = f.read()
        self.assertFalse([d for d in EM_DASHES if d in built], f"an em dash in {self.built_path}")


if __name__ == "__main__":
    unittest.main()

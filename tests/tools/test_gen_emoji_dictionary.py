#!/usr/bin/env python3
"""Tests of tools/gen_emoji_dictionary.py.

    test_gen_emoji_dictionary.py GeneratorTest          # on the fixtures beside this file
    test_gen_emoji_dictionary.py BundledDictionaryTest  # on the real Unicode and CLDR data

The fixtures hold the same few emoji in both kinds of source: the npm packages' JSON
(unicode-emoji-json, CLDR's JSON) and Debian's files (emoji-test.txt, CLDR's XML); both must give
expected-grymy.dat.

BundledDictionaryTest checks the file named by GRYMKA_DICTIONARY_FILE (the build's output, made
from GRYMKA_EMOJI_DATA's sources, which GRYMKA_EMOJI_LIST and GRYMKA_EMOJI_ANNOTATIONS name) or,
without it, generates one from the Debian packages; it is skipped when they are not installed.
"""

import json
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
GENERATOR = os.path.join(ROOT, "tools", "gen_emoji_dictionary.py")
FIXTURES = os.path.join(HERE, "fixtures")
EMOJI_TEST = "/usr/share/unicode/emoji/emoji-test.txt"
CLDR = "/usr/share/unicode/cldr/common"
sys.path.insert(0, os.path.join(ROOT, "tools"))
from gen_emoji_dictionary import same_emoji_key  # noqa: E402 (the rule under test)


def fixture(name):
    return os.path.join(FIXTURES, name)


# The two kinds of source, each with its emoji list and its two annotation files.
SOURCES = {
    "pinned": ("data-by-emoji.json", "annotations-pl.json", "annotationsDerived-pl.json"),
    "debian": ("emoji-test.txt", "annotations-pl.xml", "annotationsDerived-pl.xml"),
}


def run_generator(output, source="pinned", **paths):
    """Runs the generator on the fixtures of one source; a keyword replaces one of its inputs."""
    emoji_list, annotations, derived = SOURCES[source]
    inputs = {
        "dictionary": fixture("grymy.dat"),
        "meanings": fixture("meanings.dat"),
        "emoji_list": fixture(emoji_list),
        "annotations": fixture(annotations),
        "annotations_derived": fixture(derived),
        "min_entries": "1",
    }
    inputs.update(paths)
    command = [sys.executable, GENERATOR, "-o", output,
               "--dictionary", inputs["dictionary"], "--meanings", inputs["meanings"],
               "--emoji-list", inputs["emoji_list"],
               "--annotations", inputs["annotations"], inputs["annotations_derived"]]
    if inputs["min_entries"] is not None:
        command += ["--min-entries", inputs["min_entries"]]
    return subprocess.run(command, capture_output=True, text=True, encoding="utf-8")


class GeneratorTest(unittest.TestCase):
    def setUp(self):
        scratch = tempfile.TemporaryDirectory()
        self.addCleanup(scratch.cleanup)
        self.dir = scratch.name
        self.output = os.path.join(self.dir, "out", "grymy.dat")

    def write(self, name, text):
        path = os.path.join(self.dir, name)
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
        return path

    def assert_fails(self, result, *said):
        self.assertNotEqual(result.returncode, 0, result.stdout)
        for text in said:
            self.assertIn(text, result.stderr)
        self.assertFalse(os.path.exists(self.output), "a failed run must leave no output")

    def test_fixtures_give_the_expected_file(self):
        # The expected file shows each rule once: keywords the name says dropped, our meaning
        # first and the name in brackets after it (or our text alone when it ends with the name
        # already or CLDR has no name), FE0F put back,
        # skin tones (a toned name never stands for its base), components, a hand-written emoji
        # and an unnamed one left out, a keycap, a flag and a tag-sequence flag kept.
        with open(fixture("expected-grymy.dat"), "rb") as expected:
            want = expected.read().decode("utf-8")
        for source in SOURCES:
            with self.subTest(source):
                result = run_generator(self.output, source)
                self.assertEqual(result.returncode, 0, result.stderr)
                with open(self.output, "rb") as got:
                    self.assertEqual(got.read().decode("utf-8"), want)
                self.assertIn("8 emoji", result.stdout)
                self.assertIn("entries by Emoji version: 0.6: 4, 2.0: 1, 4.0: 1, 5.0: 1, 15.0: 1",
                              result.stdout)
                # Installed for every user: readable by all, not the temporary file's private mode.
                self.assertEqual(os.stat(self.output).st_mode & 0o777, 0o644)
                os.remove(self.output)

    def test_same_emoji_key(self):
        cases = {
            "FE0F dropped": ("☺️", "☺"),
            "FE0E dropped": ("☺\ufe0e", "☺"),
            "inside a sequence": ("🤦‍♀️", "🤦‍♀"),
            "a tone reads as its base": ("👍🏽", "👍"),
            "tone and direction": ("🏃🏽‍♀️‍➡️", "🏃‍♀‍➡"),
            "keycap": ("#️⃣", "#⃣"),
        }
        for label, (text, base) in cases.items():
            with self.subTest(label):
                self.assertEqual(same_emoji_key(text), same_emoji_key(base))
        # Different emoji stay apart: the ZWJ, the gender sign and the flag's letters count.
        for one, other in (("🙂‍↔️", "🙂↔️"), ("🤦‍♀️", "🤦‍♂️"), ("🇵🇱", "🇵🇹")):
            with self.subTest(f"{one} {other}"):
                self.assertNotEqual(same_emoji_key(one), same_emoji_key(other))

    def test_missing_source_is_named(self):
        for argument in ("dictionary", "meanings", "emoji_list", "annotations", "annotations_derived"):
            with self.subTest(argument):
                missing = os.path.join(self.dir, "nowhere", argument + ".txt")
                self.assert_fails(run_generator(self.output, **{argument: missing}), missing)

    def test_malformed_json_is_named(self):
        cases = {
            "emoji_list": ('{"😂": {"name": "x"}}', "not an emoji list"),
            "annotations": ('{"annotations": []}', "not CLDR's annotations"),
            "annotations_derived": ("{", "not CLDR's annotations"),
        }
        for argument, (text, said) in cases.items():
            with self.subTest(argument):
                bad = self.write(argument + ".json", text)
                self.assert_fails(run_generator(self.output, **{argument: bad}), bad, said)

    def test_too_few_entries_fail(self):
        self.assert_fails(run_generator(self.output, min_entries=None), "at least 1900")
        self.assert_fails(run_generator(self.output, min_entries="9"), "only 8 emoji entries")

    def test_failure_keeps_an_earlier_output(self):
        os.makedirs(os.path.dirname(self.output))
        with open(self.output, "w") as f:
            f.write("stary\n")
        result = run_generator(self.output, min_entries="9")
        self.assertNotEqual(result.returncode, 0)
        with open(self.output) as f:
            self.assertEqual(f.read(), "stary\n")

    def test_meanings_for_emoji_newer_than_the_list(self):
        # 🫩 (Emoji 16.0) is unknown to the fixture lists, both of Emoji 15.0: the JSON by its
        # newest emoji, emoji-test.txt by the version line it gets here.
        with open(fixture("emoji-test.txt"), encoding="utf-8") as f:
            emoji_test = self.write("emoji-test.txt", "# Version: 15.0\n" + f.read())
        lists = {"pinned": fixture("data-by-emoji.json"), "debian": emoji_test}
        with open(fixture("meanings.dat"), encoding="utf-8") as f:
            ours = f.read() + "🫩 ## zmęczenie\n"
        cases = {
            "written for a newer version: left out": ("# Emoji: 16.0\n", 0, "1 meanings of emoji newer"),
            "written for the same version: unknown": ("# Emoji: 15.0\n", 1, "not a fully-qualified emoji"),
            "no version given: unknown": ("", 1, "not a fully-qualified emoji"),
        }
        for source, emoji_list in lists.items():
            for label, (declared, code, said) in cases.items():
                with self.subTest(f"{source}: {label}"):
                    meanings = self.write("meanings.dat", declared + ours)
                    result = run_generator(self.output, source, meanings=meanings,
                                           emoji_list=emoji_list)
                    self.assertEqual(result.returncode, code, result.stderr)
                    self.assertIn(said, result.stdout + result.stderr)
                    if code == 0:
                        with open(self.output, encoding="utf-8") as got:
                            self.assertNotIn("🫩", got.read())
                        os.remove(self.output)
            # Newer, yet listed twice, is still a mistake.
            meanings = self.write("meanings.dat", "# Emoji: 16.0\n" + ours + "🫩\ufe0f ## znowu\n")
            self.assert_fails(run_generator(self.output, source, meanings=meanings,
                                            emoji_list=emoji_list), "already listed")

    def test_bad_meaning_lines_name_file_and_line(self):
        cases = {
            "unknown emoji": ("🦖 ## dinozaur\n", "not a fully-qualified emoji"),
            "skin tone": ("👍🏽 ## OK\n", "not a fully-qualified emoji"),
            "component": ("🦰 ## rude\n", "not a fully-qualified emoji"),
            "twice, once without FE0F": ("🤦‍♀️ ## raz\n🤦‍♀ ## dwa\n", "already listed at line 3"),
            "twice, once with FE0E": ("💀 ## raz\n💀\ufe0e ## dwa\n", "already listed at line 3"),
            "hand-written already": ("☺️ ## uśmiech\n", "hand-written"),
            "hand-written already, with FE0E": ("☺\ufe0e ## uśmiech\n", "hand-written"),
            "empty meaning": ("😂 ## \n", "empty"),
        }
        for label, (lines, reason) in cases.items():
            with self.subTest(label):
                meanings = self.write("meanings.dat", "Tytuł\n\n" + lines)
                bad_line = 2 + lines.count("\n")
                self.assert_fails(run_generator(self.output, meanings=meanings),
                                  f"{meanings}:{bad_line}:", reason)


def entry(line):
    emoji, meaning = line.split("##", 1)
    return emoji.strip(" "), meaning.strip(" ")


# The Emoji 15.1-17.0 emoji people look up, with the Polish name CLDR 48 gives each.
NEW_EMOJI = {
    "🙂‍↔️": "głowa kręcąca się poziomo",
    "🙂‍↕️": "głowa kiwająca się pionowo",
    "🫩": "twarz z workami pod oczami",
    "🐦‍🔥": "feniks",
    "🍋‍🟩": "limonka",
    "🍄‍🟫": "brązowy grzyb",
    "⛓️‍💥": "zerwany łańcuch",
    "🫆": "odcisk palca",
    "🫟": "rozbryzg",
    "🫜": "warzywo korzeniowe",
    "🏃‍➡️": "biegnąca osoba: zwrócony w prawo",
    "🫪": "wykrzywiona twarz",
    "🫍": "orka",
}


def sources_from_environment():
    """(kind, emoji list, [annotations, derived annotations]) the dictionary was made from."""
    kind = os.environ.get("GRYMKA_EMOJI_DATA", "debian")
    emoji_list = os.environ.get("GRYMKA_EMOJI_LIST", EMOJI_TEST)
    annotations = [os.environ.get("GRYMKA_EMOJI_ANNOTATIONS", f"{CLDR}/annotations/pl.xml"),
                   os.environ.get("GRYMKA_EMOJI_ANNOTATIONS_DERIVED",
                                  f"{CLDR}/annotationsDerived/pl.xml")]
    return kind, emoji_list, annotations


@unittest.skipUnless(all(os.path.isfile(p) for p in (sources_from_environment()[1],
                                                      *sources_from_environment()[2])),
                     "the emoji data is not there (scripts/install-deps.sh build fetches it)")
class BundledDictionaryTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        from gen_emoji_dictionary import read_annotations, read_emoji_list
        cls.kind, emoji_list, annotations = sources_from_environment()
        path = os.environ.get("GRYMKA_DICTIONARY_FILE")
        if not path:
            scratch = tempfile.TemporaryDirectory()
            cls.addClassCleanup(scratch.cleanup)
            path = os.path.join(scratch.name, "grymy.dat")
            subprocess.run([sys.executable, GENERATOR, "-o", path, "--emoji-list", emoji_list,
                            "--annotations", *annotations, "--min-entries", "1"],
                           check=True, capture_output=True)
        with open(path, "rb") as f:
            cls.data = f.read()
        with open(os.path.join(ROOT, "data", "grymy.dat"), "rb") as f:
            cls.hand_written = f.read()
        cls.section = cls.data[len(cls.hand_written):].decode("utf-8").split("\n")
        cls.entries = [entry(line) for line in cls.section if "##" in line]
        listed, _ = read_emoji_list(emoji_list)
        cls.fully_qualified = {emoji for _, emoji, _ in listed}
        cls.names = {key: name for key, (name, _) in read_annotations(annotations).items()}

    def test_hand_written_part_comes_first_unchanged(self):
        self.assertTrue(self.data.startswith(self.hand_written))

    def test_section_lines_are_entries_titles_or_comments(self):
        for line in self.section:
            if "##" not in line:
                self.assertTrue(line == "" or line.startswith("[Emoji: ") or line.startswith("#"), line)
        self.assertTrue(any("Unicode CLDR" in line for line in self.section if line.startswith("#")))

    def test_every_entry_is_a_fully_qualified_emoji_once_with_its_polish_name(self):
        # Emoji 17.0 has 1,914 emoji without skin tones, all named by CLDR 48; Debian's 15.0
        # has 1,870, 17 of them unnamed by CLDR 41.
        self.assertGreaterEqual(len(self.entries), 1900 if self.kind == "pinned" else 1800)
        self.assertLessEqual(len(self.entries), 2500)
        hand_listed = {same_emoji_key(entry(line)[0])
                       for line in self.hand_written.decode("utf-8").split("\n") if "##" in line}
        seen = set()
        for emoji, meaning in self.entries:
            self.assertIn(emoji, self.fully_qualified, f"{emoji!r} is not fully-qualified")
            self.assertFalse(any(0x1F3FB <= ord(c) <= 0x1F3FF for c in emoji), emoji)
            self.assertTrue(meaning and "##" not in meaning, f"{emoji}: {meaning!r}")
            # CLDR 41 lacks a few names of Emoji 15.0; our meanings of those end with one. The
            # name opens a row of CLDR's words and closes, in brackets, a row of ours.
            name = self.names.get(same_emoji_key(emoji))
            if self.kind == "pinned" or name is not None:
                self.assertIsNotNone(name, f"{emoji} has no Polish name")
                folded, name = meaning.casefold(), name.casefold()
                self.assertTrue(folded.startswith(name) or folded.endswith(f" ({name})"),
                                f"{emoji}: {meaning!r}")
            self.assertNotIn(same_emoji_key(emoji), seen | hand_listed, f"{emoji} listed twice")
            seen.add(same_emoji_key(emoji))

    @unittest.skipUnless(sources_from_environment()[0] == "pinned", "Debian's data is Emoji 15.0")
    def test_newer_emoji_are_there_with_their_polish_names(self):
        meanings = dict(self.entries)
        for emoji, name in NEW_EMOJI.items():
            with self.subTest(emoji):
                self.assertIn(emoji, meanings)
                self.assertTrue(meanings[emoji].endswith(f" ({name})"), meanings[emoji])

    def test_our_meanings_are_used(self):
        meanings = {same_emoji_key(emoji): meaning for emoji, meaning in self.entries}
        known = {same_emoji_key(emoji) for emoji in self.fully_qualified}
        ours, left_out = 0, 0
        with open(os.path.join(ROOT, "data", "emoji_meanings.dat"), encoding="utf-8") as f:
            for line in f:
                if "##" in line:
                    emoji, text = entry(line.rstrip("\n"))
                    if same_emoji_key(emoji) not in known:
                        left_out += 1  # written for a newer Emoji version than this list
                        continue
                    self.assertTrue(meanings.get(same_emoji_key(emoji), "").startswith(text), emoji)
                    ours += 1
        self.assertGreaterEqual(ours, 150)
        if self.kind == "pinned":
            self.assertEqual(left_out, 0, "every meaning of ours is for an emoji of the list")


if __name__ == "__main__":
    unittest.main()

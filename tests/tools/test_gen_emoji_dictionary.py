#!/usr/bin/env python3
"""Tests of tools/gen_emoji_dictionary.py.

    test_gen_emoji_dictionary.py GeneratorTest          # on the fixtures beside this file
    test_gen_emoji_dictionary.py BundledDictionaryTest  # on the real Unicode and CLDR data

BundledDictionaryTest checks the file named by GRYMKA_DICTIONARY_FILE (the build's output) or,
without it, generates one from the Debian packages; it is skipped when they are not installed.
"""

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
VS16 = "\ufe0f"


def fixture(name):
    return os.path.join(FIXTURES, name)


def run_generator(output, **paths):
    """Runs the generator on the fixtures; a keyword replaces one of its inputs."""
    inputs = {
        "dictionary": fixture("grymy.dat"),
        "meanings": fixture("meanings.dat"),
        "emoji_test": fixture("emoji-test.txt"),
        "annotations": fixture("annotations-pl.xml"),
        "annotations_derived": fixture("annotationsDerived-pl.xml"),
        "min_entries": "1",
    }
    inputs.update(paths)
    command = [sys.executable, GENERATOR, "-o", output,
               "--dictionary", inputs["dictionary"], "--meanings", inputs["meanings"],
               "--emoji-test", inputs["emoji_test"],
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
        # after the name (or alone when it starts with it or CLDR has no name), FE0F put back,
        # skin tones, components, a hand-written emoji and an unnamed one left out, a keycap,
        # a flag and a tag-sequence flag kept.
        result = run_generator(self.output)
        self.assertEqual(result.returncode, 0, result.stderr)
        with open(self.output, "rb") as got, open(fixture("expected-grymy.dat"), "rb") as expected:
            self.assertEqual(got.read().decode("utf-8"), expected.read().decode("utf-8"))
        self.assertIn("8 emoji", result.stdout)
        # Installed for every user: readable by all, not the temporary file's private mode.
        self.assertEqual(os.stat(self.output).st_mode & 0o777, 0o644)

    def test_missing_source_is_named(self):
        for argument in ("dictionary", "meanings", "emoji_test", "annotations", "annotations_derived"):
            with self.subTest(argument):
                missing = os.path.join(self.dir, "nowhere", argument + ".txt")
                self.assert_fails(run_generator(self.output, **{argument: missing}), missing)

    def test_too_few_entries_fail(self):
        self.assert_fails(run_generator(self.output, min_entries=None), "at least 1500")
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
        # 🫩 (Emoji 16.0) is unknown to the fixture list; it names itself 15.0 here.
        with open(fixture("emoji-test.txt"), encoding="utf-8") as f:
            emoji_test = self.write("emoji-test.txt", "# Version: 15.0\n" + f.read())
        with open(fixture("meanings.dat"), encoding="utf-8") as f:
            ours = f.read() + "🫩 ## zmęczenie\n"
        cases = {
            "written for a newer version: left out": ("# Emoji: 16.0\n", 0, "1 meanings of emoji newer"),
            "written for the same version: unknown": ("# Emoji: 15.0\n", 1, "not a fully-qualified emoji"),
            "no version given: unknown": ("", 1, "not a fully-qualified emoji"),
        }
        for label, (declared, code, said) in cases.items():
            with self.subTest(label):
                meanings = self.write("meanings.dat", declared + ours)
                result = run_generator(self.output, meanings=meanings, emoji_test=emoji_test)
                self.assertEqual(result.returncode, code, result.stderr)
                self.assertIn(said, result.stdout + result.stderr)
                if code == 0:
                    with open(self.output, encoding="utf-8") as got:
                        self.assertNotIn("🫩", got.read())
                    os.remove(self.output)
        # Newer, yet listed twice, is still a mistake.
        meanings = self.write("meanings.dat", "# Emoji: 16.0\n" + ours + "🫩 ## znowu\n")
        self.assert_fails(run_generator(self.output, meanings=meanings, emoji_test=emoji_test),
                          "already listed")

    def test_bad_meaning_lines_name_file_and_line(self):
        cases = {
            "unknown emoji": ("🦖 ## dinozaur\n", "not a fully-qualified emoji"),
            "skin tone": ("👍🏽 ## OK\n", "not a fully-qualified emoji"),
            "component": ("🦰 ## rude\n", "not a fully-qualified emoji"),
            "twice, once without FE0F": ("🤦‍♀️ ## raz\n🤦‍♀ ## dwa\n", "already listed at line 3"),
            "hand-written already": ("☺️ ## uśmiech\n", "hand-written"),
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


@unittest.skipUnless(os.environ.get("GRYMKA_DICTIONARY_FILE") or all(os.path.isfile(p) for p in (
    EMOJI_TEST, f"{CLDR}/annotations/pl.xml", f"{CLDR}/annotationsDerived/pl.xml")),
    "the Debian packages unicode-data and unicode-cldr-core are not installed")
class BundledDictionaryTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        path = os.environ.get("GRYMKA_DICTIONARY_FILE")
        if not path:
            scratch = tempfile.TemporaryDirectory()
            cls.addClassCleanup(scratch.cleanup)
            path = os.path.join(scratch.name, "grymy.dat")
            subprocess.run([sys.executable, GENERATOR, "-o", path], check=True, capture_output=True)
        with open(path, "rb") as f:
            cls.data = f.read()
        with open(os.path.join(ROOT, "data", "grymy.dat"), "rb") as f:
            cls.hand_written = f.read()
        cls.section = cls.data[len(cls.hand_written):].decode("utf-8").split("\n")
        cls.entries = [entry(line) for line in cls.section if "##" in line]

        cls.fully_qualified, cls.any_status = set(), set()
        with open(EMOJI_TEST, encoding="utf-8") as f:
            for line in f:
                if line.startswith("#") or ";" not in line:
                    continue
                points, status = line.split("#", 1)[0].split(";")
                emoji = "".join(chr(int(p, 16)) for p in points.split())
                cls.any_status.add(emoji)
                if status.strip() == "fully-qualified":
                    cls.fully_qualified.add(emoji)

    def test_hand_written_part_comes_first_unchanged(self):
        self.assertTrue(self.data.startswith(self.hand_written))

    def test_section_lines_are_entries_titles_or_comments(self):
        for line in self.section:
            if "##" not in line:
                self.assertTrue(line == "" or line.startswith("[Emoji: ") or line.startswith("#"), line)
        self.assertTrue(any("Unicode CLDR" in line for line in self.section if line.startswith("#")))

    def test_every_entry_is_a_fully_qualified_emoji_once_with_a_meaning(self):
        self.assertTrue(1500 <= len(self.entries) <= 2500, len(self.entries))
        hand_listed = {entry(line)[0].replace(VS16, "")
                       for line in self.hand_written.decode("utf-8").split("\n") if "##" in line}
        seen = set()
        for emoji, meaning in self.entries:
            self.assertIn(emoji, self.fully_qualified, f"{emoji!r} is not fully-qualified")
            self.assertFalse(any(0x1F3FB <= ord(c) <= 0x1F3FF for c in emoji), emoji)
            self.assertTrue(meaning and "##" not in meaning, f"{emoji}: {meaning!r}")
            bare = emoji.replace(VS16, "")
            self.assertNotIn(bare, seen | hand_listed, f"{emoji} listed twice")
            seen.add(bare)

    def test_our_meanings_are_used(self):
        meanings = {emoji.replace(VS16, ""): meaning for emoji, meaning in self.entries}
        known = {emoji.replace(VS16, "") for emoji in self.any_status}
        ours = 0
        with open(os.path.join(ROOT, "data", "emoji_meanings.dat"), encoding="utf-8") as f:
            for line in f:
                if "##" in line:
                    emoji, text = entry(line.rstrip("\n"))
                    if emoji.replace(VS16, "") not in known:
                        continue  # written for a newer Emoji version than this list
                    self.assertTrue(meanings.get(emoji.replace(VS16, ""), "").endswith(text), emoji)
                    ours += 1
        self.assertGreaterEqual(ours, 150)


if __name__ == "__main__":
    unittest.main()

#!/usr/bin/env python3
"""Tests of tools/list_feeling_keywords.py on a small built dictionary made here."""

import os
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCRIPT = os.path.join(ROOT, "tools", "list_feeling_keywords.py")

BUILT = """Grymy

[Uśmiechy]
:( ## smutek

[Emoji: Buźki i emocje]
😦 ## zachmurzona twarz z otwartymi ustami – rozzłoszczona buźka, zdziwienie
😢 ## płacząca twarz – nasz smutek

[Emoji: Ludzie i ciało]
🙍 ## zachmurzona osoba – smutek na twarzy, smutny
🙎 ## nadąsana osoba – nasze znaczenie, złość
👐 ## otwarte dłonie – puste ręce, złapać
👍 ## kciuk w górę

[Emoji: Podróże i miejsca]
🎡 ## diabelski młyn – wesołe miasteczko
"""
OURS = "Nasze\n\n[Buźki]\n😢 ## nasz smutek\n🙎 ## nasze znaczenie, złość\n"


class ListFeelingKeywordsTest(unittest.TestCase):
    def setUp(self):
        scratch = tempfile.TemporaryDirectory()
        self.addCleanup(scratch.cleanup)
        self.built = os.path.join(scratch.name, "grymy.dat")
        self.ours = os.path.join(scratch.name, "emoji_meanings.dat")
        for path, text in ((self.built, BUILT), (self.ours, OURS)):
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)

    def listed(self, *options):
        result = subprocess.run([sys.executable, SCRIPT, self.built, "--meanings", self.ours, *options],
                                capture_output=True, text=True, encoding="utf-8")
        self.assertEqual(result.returncode, 0, result.stderr)
        return result.stdout.splitlines()

    def emoji_listed(self, *options):
        return [line.split("] ", 1)[1].split(" ", 1)[0] for line in self.listed(*options)]

    def test_generated_feelings_outside_the_faces(self):
        # 🙍 names a feeling in CLDR's keywords; 🙎 is ours; "złapać" and a name alone are no
        # feeling; "wesołe" is, and is listed for the reviewer to judge.
        self.assertEqual(self.emoji_listed(), ["🙍", "🎡"])
        self.assertIn("smutek, smutny", self.listed()[0])

    def test_all_groups_adds_the_generated_faces(self):
        self.assertEqual(self.emoji_listed("--all-groups"), ["😦", "🙍", "🎡"])

    def test_unreadable_file(self):
        result = subprocess.run([sys.executable, SCRIPT, self.built + ".brak"], capture_output=True)
        self.assertEqual(result.returncode, 1)


if __name__ == "__main__":
    unittest.main()

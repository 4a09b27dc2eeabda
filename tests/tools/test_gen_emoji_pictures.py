#!/usr/bin/env python3
"""tools/gen_emoji_pictures.py on a small dictionary and a folder of stand-in SVGs: the emoji
entries and nothing else become 64-pixel PNGs under the names of Twemoji's files, the resource
lists them, an emoji without an SVG is named, and a second run renders only what changed."""

import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCRIPT = os.path.join(ROOT, "tools", "gen_emoji_pictures.py")

HAND_WRITTEN = ":-) ## uśmiech\n☺ ## rumiany uśmiech\n😂 ## śmiech do łez\n"
SECTION = ("\n[Emoji]\n"
           "❤️ ## czerwone serce\n"
           "🇵🇱 ## flaga: Polska\n"
           "🏃‍♂️ ## biegnący mężczyzna\n"
           "👁️‍🗨️ ## oko w dymku\n"
           "🫪 ## zniekształcona twarz\n")


def svg(colour):
    return ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 36 36">'
            f'<circle cx="18" cy="18" r="18" fill="{colour}"/></svg>')


def png_size(path):
    with open(path, "rb") as f:
        header = f.read(24)
    return struct.unpack(">II", header[16:24])


@unittest.skipIf(shutil.which("rsvg-convert") is None, "rsvg-convert is not installed")
class PicturesTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.folder)
        self.svg_dir = os.path.join(self.folder, "svg")
        os.makedirs(self.svg_dir)
        # Twemoji's names: no selector without a joiner; this joined emoji's file lacks its
        # selectors; 1f600 is a picture no entry asks for.
        for name in ["1f602", "263a", "2764", "1f1f5-1f1f1", "1f3c3-200d-2642-fe0f",
                     "1f441-200d-1f5e8", "1f600"]:
            self.write(os.path.join(self.svg_dir, name + ".svg"), svg("#ffcc4d"))
        self.hand_written = os.path.join(self.folder, "hand.dat")
        self.dictionary = os.path.join(self.folder, "grymy.dat")
        self.write(self.hand_written, HAND_WRITTEN)
        self.write(self.dictionary, HAND_WRITTEN + SECTION)
        self.out = os.path.join(self.folder, "emoji")
        self.qrc = os.path.join(self.folder, "emoji.qrc")

    def write(self, path, text):
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)

    def run_script(self, check=True):
        result = subprocess.run(
            [sys.executable, SCRIPT, "--dictionary", self.dictionary, "--hand-written",
             self.hand_written, "--svg-dir", self.svg_dir, "--out-dir", self.out,
             "--qrc", self.qrc, "--jobs", "2"], capture_output=True, text=True)
        if check:
            self.assertEqual(result.returncode, 0, result.stderr)
        return result

    def pictures(self):
        return sorted(n[:-4] for n in os.listdir(self.out) if n.endswith(".png"))

    def test_the_emoji_entries_become_pictures_under_the_names_of_twemojis_files(self):
        result = self.run_script()
        # 👁️‍🗨️ is written with selectors its file leaves out; ❤️ with one that no file has.
        self.assertEqual(self.pictures(), [
            "1f1f5-1f1f1", "1f3c3-200d-2642-fe0f", "1f441-200d-1f5e8", "1f602", "2764"])
        for name in self.pictures():
            self.assertEqual(png_size(os.path.join(self.out, name + ".png")), (64, 64), name)
        with open(self.qrc, encoding="utf-8") as f:
            qrc = f.read()
        self.assertIn('<qresource prefix="/emoji">', qrc)
        self.assertEqual(qrc.count("<file "), 5)
        self.assertIn('alias="1f441-200d-1f5e8.png"', qrc)
        self.assertIn("🫪 (1faea)", result.stdout)
        self.assertIn("5 of 6 emoji", result.stdout)

    def test_a_hand_written_pair_takes_the_pictures_of_its_emoji(self):
        # 😀 has a picture only as a part of the pair; 🫪 has none, so neither has its pair.
        hand_written = HAND_WRITTEN + "😀😂 ## para\n😂🫪 ## para bez obrazka\n"
        self.write(self.hand_written, hand_written)
        self.write(self.dictionary, hand_written + SECTION)
        result = self.run_script()
        self.assertIn("1f600", self.pictures())
        self.assertNotIn("😀😂", result.stdout)
        self.assertIn("😂🫪 (1f602-1faea)", result.stdout)

    def test_a_second_run_renders_only_what_changed(self):
        self.run_script()
        heart = os.path.join(self.out, "2764.png")
        laugh = os.path.join(self.out, "1f602.png")
        os.utime(laugh, (1, 1))
        self.write(os.path.join(self.svg_dir, "2764.svg"), svg("#dd2e44"))
        result = self.run_script()
        self.assertIn("1 rendered now", result.stdout)
        self.assertEqual(os.path.getmtime(laugh), 1)
        self.assertGreater(os.path.getmtime(heart), 1)
        # An emoji taken out of the dictionary takes its picture along.
        self.write(self.dictionary, HAND_WRITTEN + SECTION.replace("🇵🇱 ## flaga: Polska\n", ""))
        result = self.run_script()
        self.assertIn("0 rendered now", result.stdout)
        self.assertNotIn("1f1f5-1f1f1", self.pictures())

    def test_a_dictionary_without_its_hand_written_part_stops(self):
        self.write(self.dictionary, SECTION)
        result = self.run_script(check=False)
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("hand-written", result.stderr)


if __name__ == "__main__":
    unittest.main()

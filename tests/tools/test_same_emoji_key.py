#!/usr/bin/env python3
"""The dictionary's generator tells two texts for the same emoji by the rule the finder keeps
(text::sameEmojiKey): both are tested on the cases of tests/data/same_emoji_cases.txt."""

import os
import sys
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CASES = os.path.join(ROOT, "tests", "data", "same_emoji_cases.txt")
sys.path.insert(0, os.path.join(ROOT, "tools"))
from gen_emoji_dictionary import same_emoji_key  # noqa: E402


def read_cases():
    """(line number, text, key, comment) for each "<text> ; <key>  # comment" line."""
    cases = []
    with open(CASES, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            body, _, comment = line.partition("#")
            if ";" not in body:
                continue
            text, key = (("".join(chr(int(c, 16)) for c in part.split()))
                         for part in body.split(";"))
            cases.append((number, text, key, comment.strip()))
    return cases


class SameEmojiKeyTest(unittest.TestCase):
    def test_the_shared_cases(self):
        cases = read_cases()
        self.assertGreaterEqual(len(cases), 10)
        for number, text, key, comment in cases:
            with self.subTest(line=number, case=comment):
                self.assertEqual(same_emoji_key(text), key)


if __name__ == "__main__":
    unittest.main()

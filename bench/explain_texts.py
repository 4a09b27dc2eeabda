#!/usr/bin/env python3
"""Makes the texts bench/run.sh explains beside grep, and grep's patterns.

    explain_texts.py <grymy.dat> <labelled set> <folder>

writes into <folder>, each only when missing:
  manpages.txt   Debian's Polish manual pages (manpages-pl), rendered as the manual pages test
                 renders them (tests/cli/manpages_false_readings.py), one after another;
  chat.txt       about 4 MB of mixed chat: the lines of the finder's labelled set, their marks
                 taken out, shuffled with a fixed seed and repeated, as BM_ExplainMixedChat
                 makes its megabyte;
and always emoticons.txt: the dictionary's emoticons, each once, one a line, for grep -F.
"""

import concurrent.futures
import os
import random
import sys

sys.dont_write_bytecode = True  # no __pycache__ left in the checkout
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "cli"))
import manpages_false_readings  # noqa: E402

CHAT_BYTES = 4_000_000


def write(path, text):
    with open(path + ".tmp", "w", encoding="utf-8") as out:
        out.write(text)
    os.replace(path + ".tmp", path)


def emoticons(dictionary):
    """The emoticon of every entry line ("emoticon ## meaning"), in order, each once."""
    seen = {}
    with open(dictionary, encoding="utf-8") as lines:
        for line in lines:
            if "##" in line:
                emoticon = line.split("##", 1)[0].strip(" ")
                if emoticon:
                    seen.setdefault(emoticon, None)
    return list(seen)


def manpages():
    pages = manpages_false_readings.page_files("manpages-pl")
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        texts = list(pool.map(manpages_false_readings.render, pages))
    return "\n".join(line for text in texts for line in text.splitlines()) + "\n"


def chat(labelled):
    lines = []
    with open(labelled, encoding="utf-8") as source:
        for line in source:
            line = line.rstrip("\n")
            if line and not line.startswith("# "):
                lines.append(line.replace("\u27E6", "").replace("\u27E7", ""))
    shuffle = random.Random(27)
    out = []
    size = 0
    while size < CHAT_BYTES:
        shuffle.shuffle(lines)
        for line in lines:
            out.append(line)
            size += len(line.encode("utf-8")) + 1
    return "\n".join(out) + "\n"


def main():
    dictionary, labelled, folder = sys.argv[1:4]
    os.makedirs(folder, exist_ok=True)
    write(os.path.join(folder, "emoticons.txt"), "\n".join(emoticons(dictionary)) + "\n")
    if not os.path.isfile(os.path.join(folder, "manpages.txt")):
        write(os.path.join(folder, "manpages.txt"), manpages())
    if not os.path.isfile(os.path.join(folder, "chat.txt")):
        write(os.path.join(folder, "chat.txt"), chat(labelled))


if __name__ == "__main__":
    main()

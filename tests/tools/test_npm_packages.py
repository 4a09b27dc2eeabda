#!/usr/bin/env python3
"""Tests of the pinned npm packages: the checksum check of scripts/install-deps.sh and of
cmake/GrymkaNpmData.cmake on a package made up here, and the shape of cmake/npm-packages.txt.

No test reaches the registry: the made-up package lies in a cache folder of its own, as
install-deps.sh would have left it. CMAKE_COMMAND names cmake (default: the one on the PATH).
"""

import base64
import hashlib
import io
import os
import re
import subprocess
import tarfile
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
INSTALL_DEPS = os.path.join(ROOT, "scripts", "install-deps.sh")
PINS = os.path.join(ROOT, "cmake", "npm-packages.txt")
CMAKE = os.environ.get("CMAKE_COMMAND", "cmake")
NAME, VERSION = "@probe/fake-data", "1.2.3"
TARBALL = "probe-fake-data-1.2.3.tgz"  # npm pack's name for it


def integrity(data):
    return "sha512-" + base64.b64encode(hashlib.sha512(data).digest()).decode()


def fake_tarball():
    """A package as npm packs it: everything under package/."""
    buffer = io.BytesIO()
    with tarfile.open(fileobj=buffer, mode="w:gz") as tar:
        for name, text in (("package/data/a.txt", "dane"), ("package/README.md", "czytaj")):
            info = tarfile.TarInfo(name)
            info.size = len(text.encode())
            tar.addfile(info, io.BytesIO(text.encode()))
    return buffer.getvalue()


class FakeCache(unittest.TestCase):
    def setUp(self):
        scratch = tempfile.TemporaryDirectory()
        self.addCleanup(scratch.cleanup)
        self.dir = scratch.name
        self.cache = os.path.join(self.dir, "grymka", "npm")
        os.makedirs(self.cache)
        self.tarball = fake_tarball()
        self.pins = os.path.join(self.dir, "pins.txt")

    def pin(self, value, name=NAME):
        with open(self.pins, "w") as f:
            f.write(f"# made up for the test\n{name}  {VERSION}  {value}\n")

    def put_tarball(self, data=None):
        with open(os.path.join(self.cache, TARBALL), "wb") as f:
            f.write(self.tarball if data is None else data)


class InstallDepsTest(FakeCache):
    def install(self):
        env = dict(os.environ, XDG_CACHE_HOME=self.dir, GRYMKA_NPM_PINS=self.pins)
        return subprocess.run(["bash", INSTALL_DEPS, "npm"], env=env, capture_output=True,
                              text=True)

    def test_a_fetched_package_is_checked_against_its_pin(self):
        self.put_tarball()
        cases = {
            "matching": (integrity(self.tarball), 0, ""),
            "another checksum": (integrity(b"something else"), 1,
                                 f"npm package {NAME}@{VERSION}: "),
            "not sha512": ("sha1-" + base64.b64encode(hashlib.sha1(self.tarball).digest()).decode(),
                           1, f"{NAME}: the integrity value must be sha512"),
        }
        for label, (value, code, said) in cases.items():
            with self.subTest(label):
                self.pin(value)
                result = self.install()
                self.assertEqual(result.returncode, code, result.stderr)
                self.assertIn(said, result.stderr)
        # Not fetched again over a wrong file: the message says what to do.
        self.pin(integrity(self.tarball))
        self.put_tarball(b"broken download")
        result = self.install()
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("remove it to fetch it again", result.stderr)

    def test_a_malformed_pin_line_is_named(self):
        self.put_tarball()
        with open(self.pins, "w") as f:
            f.write(f"{NAME} {VERSION}\n")
        result = self.install()
        self.assertNotEqual(result.returncode, 0)
        self.assertIn(f"{self.pins}: each line must hold a name, a version and an integrity",
                      result.stderr)


class ConfigureTest(FakeCache):
    def configure(self):
        source = os.path.join(self.dir, "probe")
        os.makedirs(source, exist_ok=True)
        with open(os.path.join(source, "CMakeLists.txt"), "w") as f:
            f.write(f"""cmake_minimum_required(VERSION 3.25)
project(probe NONE)
include({ROOT}/cmake/GrymkaNpmData.cmake)
grymka_npm_package({NAME} fake FILES "data/*.txt" HINT "Albo inaczej.")
file(READ ${{fake}}/data/a.txt text)
file(GLOB unpacked RELATIVE ${{fake}} ${{fake}}/*)
message(STATUS "fake: ${{fake_VERSION}} ${{text}} [${{unpacked}}]")
""")
        return subprocess.run([CMAKE, "-S", source, "-B", os.path.join(self.dir, "build"),
                               f"-DGRYMKA_NPM_CACHE={self.cache}", f"-DGRYMKA_NPM_PINS={self.pins}"],
                              capture_output=True, text=True)

    def test_the_files_asked_for_are_unpacked_from_a_matching_tarball(self):
        self.put_tarball()
        self.pin(integrity(self.tarball))
        result = self.configure()
        self.assertEqual(result.returncode, 0, result.stderr)
        # The README was not asked for.
        self.assertIn(f"fake: {VERSION} dane [data]", result.stdout)

    def test_a_missing_or_wrong_package_stops_the_configure_naming_it(self):
        # CMake folds long messages: the words are compared with the line breaks taken out.
        cases = {
            "not fetched": (False, integrity(self.tarball),
                            [f"npm package {NAME}@{VERSION} is missing", TARBALL,
                             "scripts/install-deps.sh npm", "Albo inaczej."]),
            "another checksum": (True, integrity(b"other"),
                                 [f"npm package {NAME}@{VERSION}:", "does not match the checksum",
                                  self.pins]),
        }
        for label, (present, value, said) in cases.items():
            with self.subTest(label):
                if present:
                    self.put_tarball()
                self.pin(value)
                result = self.configure()
                self.assertNotEqual(result.returncode, 0)
                message = " ".join(result.stderr.split())
                for text in said:
                    self.assertIn(text, message)

    def test_a_package_without_a_pin_is_named(self):
        self.put_tarball()
        self.pin(integrity(self.tarball), name="@probe/other")
        result = self.configure()
        self.assertNotEqual(result.returncode, 0)
        self.assertIn(f"npm package {NAME} has no pin", " ".join(result.stderr.split()))


class PinsFileTest(unittest.TestCase):
    def test_every_package_is_pinned_by_version_and_sha512(self):
        names = []
        with open(PINS) as f:
            for line in f:
                fields = line.split("#", 1)[0].split()
                if not fields:
                    continue
                with self.subTest(line.strip()):
                    self.assertEqual(len(fields), 3)
                    name, version, value = fields
                    self.assertRegex(version, r"^\d+\.\d+\.\d+$")
                    self.assertTrue(value.startswith("sha512-"), value)
                    self.assertEqual(len(base64.b64decode(value[len("sha512-"):], validate=True)), 64)
                    names.append(name)
        self.assertEqual(len(names), len(set(names)), "a package pinned twice")
        for needed in ("cldr-annotations-full", "cldr-annotations-derived-full", "unicode-emoji-json"):
            self.assertIn(needed, names)
        self.assertTrue(all(re.match(r"^(@[a-z0-9-]+/)?[a-z0-9.-]+$", n) for n in names), names)


if __name__ == "__main__":
    unittest.main()

#!/usr/bin/env python3
"""grymka-cli run as a process over a small dictionary: each mode, exit codes, standard input,
--help, and the errors.

    cli_test.py PATH/TO/grymka-cli [BUILD_DIR]

With BUILD_DIR (not on Windows) the build is also installed into a scratch prefix, to check that
grymka-cli stands beside the program and reads its grymy.dat.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

PROGRAM = ""
BUILD_DIR = ""

DICTIONARY = (
    "[Uśmiechy]\n"
    ":-)  ## uśmiech\n"
    ":-)  ## drugi uśmiech\n"
    ":-(  ## smutek\n"
    ";)   ## mrugnięcie – żart\n"
    "@_@  ## żółw\n"
    "-_-  ## znużenie\n"
    "\n"
)


def run(*arguments, stdin="", cwd=None):
    result = subprocess.run([PROGRAM, *arguments], input=stdin.encode(), capture_output=True,
                            timeout=60, cwd=cwd)
    return result.returncode, result.stdout.decode(), result.stderr.decode()


class Fixture(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="grymka-cli-")
        self.dictionary = os.path.join(self.folder, "grymy.dat")
        with open(self.dictionary, "w", encoding="utf-8") as file:
            file.write(DICTIONARY)

    def tearDown(self):
        shutil.rmtree(self.folder, ignore_errors=True)

    def answer(self, *arguments, stdin=""):
        return run("-d", self.dictionary, *arguments, stdin=stdin)


class Modes(Fixture):
    def test_each_mode(self):
        cases = [
            # name, arguments, standard input, exit code, output
            ("look up: every entry of the emoticon", [":-)"], "", 0,
             ":-)\tuśmiech\n:-)\tdrugi uśmiech\n"),
            ("look up: a variant reads as its emoticon", [":)))"], "", 0, ":-)\tuśmiech\n"),
            ("look up: a text with more than the emoticon", ["ok :-)"], "", 1, ""),
            ("look up: after --, a text that begins with -", ["--", "-_-"], "", 0,
             "-_-\tznużenie\n"),
            ("filter: in file order", ["-f", ":-"], "", 0,
             ":-)\tuśmiech\n:-)\tdrugi uśmiech\n:-(\tsmutek\n"),
            ("filter: case and prefix as the window's", ["--filtr", ":-))"], "", 1, ""),
            ("filter: no text lists every entry", ["-f"], "", 0,
             ":-)\tuśmiech\n:-)\tdrugi uśmiech\n:-(\tsmutek\n;)\tmrugnięcie – żart\n"
             "@_@\tżółw\n-_-\tznużenie\n"),
            ("search: without diacritics", ["-s", "USMIECH"], "", 0,
             ":-)\tuśmiech\n:-)\tdrugi uśmiech\n"),
            ("search: every word", ["--szukaj", "zart", "mrug"], "", 0,
             ";)\tmrugnięcie – żart\n"),
            ("search: Polish letters", ["-s", "ZOLW"], "", 0, "@_@\tżółw\n"),
            ("search: nothing", ["-s", "kot"], "", 1, ""),
            ("explain: the arguments", ["-w", "No", "to", ";-)", "i", ":((("], "", 0,
             "7\t;-)\t;)\tmrugnięcie – żart\n13\t:(((\t:-(\tsmutek\n"),
            ("explain: standard input", ["-w"], "Hej @_@\nale :-) ;)\n", 0,
             "5\t@_@\t@_@\tżółw\n13\t:-)\t:-)\tuśmiech\n17\t;)\t;)\tmrugnięcie – żart\n"),
            ("explain: positions in characters, an emoji one",
             ["--wyjasnij", "\U0001F600\U0001F600 ;)"], "", 0,
             "4\t;)\t;)\tmrugnięcie – żart\n"),
            ("explain: nothing", ["-w"], "bez grymek", 1, ""),
        ]
        for name, arguments, stdin, code, output in cases:
            with self.subTest(name):
                got_code, got_output, got_error = self.answer(*arguments, stdin=stdin)
                self.assertEqual(got_output, output)
                self.assertEqual(got_code, code, got_error)
                self.assertEqual(got_error, "" if code == 0 else "Nic nie znaleziono.\n")

    def test_option_spellings_name_the_same_dictionary(self):
        for arguments in (["-d", self.dictionary], ["-d" + self.dictionary],
                          ["--slownik", self.dictionary], ["--slownik=" + self.dictionary],
                          ["--slow", self.dictionary], ["-fd", self.dictionary]):
            with self.subTest(" ".join(arguments)):
                code, output, _ = run(*arguments, "-f", "@")
                self.assertEqual((code, output), (0, "@_@\tżółw\n"))

    def test_options_after_the_text(self):
        code, output, _ = run("@_@", "-d", self.dictionary)
        self.assertEqual((code, output), (0, "@_@\tżółw\n"))

    def test_windows_1250_dictionary_gives_utf8(self):
        with open(self.dictionary, "wb") as file:
            file.write("@_@ ## żółw\n".encode("cp1250"))
        self.assertEqual(self.answer("@_@")[:2], (0, "@_@\tżółw\n"))

    def test_invalid_utf8_on_input_is_no_error(self):
        result = subprocess.run([PROGRAM, "-d", self.dictionary, "-w"],
                                input=b"\xff\xfe:-)\xc3", capture_output=True, timeout=60)
        self.assertEqual(result.returncode, 0)
        self.assertEqual(result.stdout.decode(), "3\t:-)\t:-)\tuśmiech\n")


class HelpAndErrors(Fixture):
    def test_help_and_version(self):
        for option in ("--help", "-h", "--he"):
            with self.subTest(option):
                code, output, error = run(option)
                self.assertEqual((code, error), (0, ""))
                self.assertTrue(output.startswith("Użycie: grymka-cli"), output)
                for text in ("--filtr", "--szukaj", "--wyjasnij", "--slownik=PLIK", "--version",
                             "Kod wyjścia"):
                    self.assertIn(text, output)
        code, output, _ = run("--version")
        self.assertEqual(code, 0)
        self.assertRegex(output, r"^grymka-cli \(Grymka \+\+\) \d+\.\d+\.\d+\n$")

    def test_usage_errors(self):
        cases = [
            (["--nic"], "nieznana opcja „--nic”"),
            (["-x"], "nieznana opcja „-x”"),
            (["-_-"], "nieznana opcja „-_”"),
            (["--s", "a"], "opcja „--s” jest niejednoznaczna"),
            (["-d"], "opcja „-d” wymaga argumentu"),
            (["--filtr=:-"], "opcja „--filtr” nie przyjmuje argumentu"),
            (["-f", "-s", "a"],
             "podaj tylko jeden z trybów: -f, -s, -w, --add, --remove, --import, --own"),
            ([], "podaj grymkę do objaśnienia"),
        ]
        for arguments, message in cases:
            with self.subTest(" ".join(arguments)):
                code, output, error = self.answer(*arguments)
                self.assertEqual(code, 2)
                self.assertEqual(output, "")
                self.assertEqual(error, f"grymka-cli: {message}\n"
                                 "Więcej informacji: grymka-cli --help\n")

    def test_dictionary_that_cannot_be_loaded(self):
        missing = os.path.join(self.folder, "brak.dat")
        for path, problem in ((missing, "plik nie istnieje"),
                              (self.folder, "to jest folder, a nie plik")):
            with self.subTest(problem):
                code, output, error = run("-d", path, ":-)")
                self.assertEqual((code, output), (2, ""))
                self.assertIn(path, error)
                self.assertIn(problem, error)
                self.assertTrue(error.startswith("grymka-cli: Nie można wczytać słownika"))


class ProgramFolder(Fixture):
    def test_reads_grymy_dat_beside_itself_through_a_link(self):
        program = os.path.join(self.folder, os.path.basename(PROGRAM))
        shutil.copy(PROGRAM, program)
        elsewhere = tempfile.mkdtemp(prefix="grymka-cli-link-")
        self.addCleanup(shutil.rmtree, elsewhere, True)
        if os.name != "nt":
            link = os.path.join(elsewhere, "grymka-cli")
            os.symlink(program, link)
            program = link
        result = subprocess.run([program, "@_@"], capture_output=True, timeout=60, cwd=elsewhere)
        self.assertEqual((result.returncode, result.stdout.decode()), (0, "@_@\tżółw\n"))

        os.remove(self.dictionary)
        result = subprocess.run([program, "@_@"], capture_output=True, timeout=60, cwd=elsewhere)
        self.assertEqual(result.returncode, 2)
        self.assertIn(os.path.realpath(self.dictionary), result.stderr.decode())

    @unittest.skipUnless(len(sys.argv) > 2 and os.name != "nt", "no build folder to install")
    def test_installed_beside_the_program(self):
        prefix = os.path.join(self.folder, "prefix")
        subprocess.run(["cmake", "--install", BUILD_DIR, "--prefix", prefix], check=True,
                       capture_output=True, timeout=300)
        link = os.path.join(prefix, "bin", "grymka-cli")
        folder = os.path.join(prefix, "lib", "grymka")
        self.assertTrue(os.path.islink(link))
        self.assertEqual(os.path.realpath(link),
                         os.path.realpath(os.path.join(folder, "grymka-cli")))
        self.assertTrue(os.path.isfile(os.path.join(folder, "grymy.dat")))
        with open(os.path.join(folder, "grymy.dat"), "w", encoding="utf-8") as file:
            file.write(";) ## mrugnięcie\n")
        result = subprocess.run([link, ";)"], capture_output=True, timeout=60)
        self.assertEqual((result.returncode, result.stdout.decode()), (0, ";)\tmrugnięcie\n"))


if __name__ == "__main__":
    PROGRAM = os.path.abspath(sys.argv[1])
    BUILD_DIR = sys.argv[2] if len(sys.argv) > 2 else ""
    unittest.main(argv=sys.argv[:1], verbosity=2)

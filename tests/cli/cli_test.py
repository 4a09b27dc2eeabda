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
import threading
import time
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


# grymka-cli also reads the user's own entries: every run gets a home of its own, so the
# tester's own file never counts.
HOME = ""


def environment(home=None, xdg=None):
    env = dict(os.environ, HOME=home or HOME)
    env.pop("XDG_DATA_HOME", None)
    if xdg is not None:
        env["XDG_DATA_HOME"] = xdg
    return env


def run(*arguments, stdin="", cwd=None, env=None):
    result = subprocess.run([PROGRAM, *arguments], input=stdin.encode(), capture_output=True,
                            timeout=60, cwd=cwd, env=env or environment())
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
        result = subprocess.run([program, "@_@"], capture_output=True, timeout=60, cwd=elsewhere,
                                env=environment())
        self.assertEqual((result.returncode, result.stdout.decode()), (0, "@_@\tżółw\n"))

        os.remove(self.dictionary)
        result = subprocess.run([program, "@_@"], capture_output=True, timeout=60, cwd=elsewhere,
                                env=environment())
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
        result = subprocess.run([link, ";)"], capture_output=True, timeout=60, env=environment())
        self.assertEqual((result.returncode, result.stdout.decode()), (0, ";)\tmrugnięcie\n"))


class OwnEntries(Fixture):
    """The own file where the system keeps a user's data, as the real program finds it."""

    def setUp(self):
        super().setUp()
        # A home whose path has a space and Polish letters.
        self.home = os.path.join(self.folder, "dom Żółwia")
        os.mkdir(self.home)
        self.own = os.path.join(self.home, ".local", "share", "grymka", "grymy.dat")

    def test_add_goes_to_the_xdg_data_folder(self):
        cases = [
            # XDG_DATA_HOME, where the file goes
            (None, self.own),
            (os.path.join(self.folder, "dane"), os.path.join(self.folder, "dane", "grymka",
                                                             "grymy.dat")),
            ("", self.own),
            ("wzgledna/sciezka", self.own),  # relative: ignored
        ]
        for xdg, expected in cases:
            with self.subTest(xdg=xdg):
                env = environment(self.home, xdg)
                code, _, error = run("--add", ":-)", "mój", "uśmiech", env=env, cwd=self.folder)
                self.assertEqual(code, 0, error)
                with open(expected, encoding="utf-8") as file:
                    self.assertEqual(file.read(), ":-) ## mój uśmiech\n")
                self.assertEqual(run("--own", env=env), (0, ":-)\tmój uśmiech\n", ""))
                # The program's dictionary beside grymka-cli, and the own entry wins.
                code, output, _ = run(":-)", env=env)
                self.assertEqual((code, output), (0, ":-)\tmój uśmiech\n"))
                code, output, _ = run("--help", env=env)
                self.assertIn(expected, output)
                os.remove(expected)
        self.assertFalse(os.path.exists(os.path.join(self.folder, "wzgledna")))

    def test_two_processes_adding_at_once_lose_nothing(self):
        env = environment(self.home)
        each = 50  # 200 each: own_file_crash_test, in-process savers

        # An assertion inside a thread would only be printed: the threads collect, the test checks.
        failures = []

        def add_all(name):
            for i in range(each):
                code, _, error = run("--add", f"{name}{i}", f"wpis {i}", env=env)
                if code != 0:
                    failures.append((f"{name}{i}", code, error))

        started = time.monotonic()
        threads = [threading.Thread(target=add_all, args=(name,)) for name in "ab"]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()
        took = time.monotonic() - started
        self.assertEqual(failures, [])
        code, output, _ = run("--own", env=env)
        lines = output.splitlines()
        self.assertEqual(len(lines), 2 * each)
        for name in "ab":
            self.assertEqual([line for line in lines if line.startswith(name)],
                             [f"{name}{i}\twpis {i}" for i in range(each)])
        print(f"\n[two grymka-cli processes x {each} --add: {len(lines)} entries in {took:.1f} s]",
              file=sys.stderr)


if __name__ == "__main__":
    PROGRAM = os.path.abspath(sys.argv[1])
    BUILD_DIR = sys.argv[2] if len(sys.argv) > 2 else ""
    HOME = tempfile.mkdtemp(prefix="grymka-cli-home-")
    try:
        outcome = unittest.main(argv=sys.argv[:1], verbosity=2, exit=False)
    finally:
        shutil.rmtree(HOME, ignore_errors=True)
    sys.exit(0 if outcome.result.wasSuccessful() else 1)

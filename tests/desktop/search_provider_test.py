"""The desktop search service as the shells call it: installed into a scratch prefix, started by
D-Bus activation on a private session bus (dbus-run-session) that finds it through XDG_DATA_DIRS,
driven with gdbus: both interfaces' methods on a table of queries, the own file changing while
the service runs, hostile input, a dictionary that cannot be loaded, and the service's life (it
ends when idle and when its bus goes). The programs the service starts (grymka and grymka-copy)
are replaced in the scratch install by stand-ins that write down their arguments.
    search_provider_test.py BUILD_DIR [--pictures]
Needs Debian's python3-gi (run it with /usr/bin/python3), gdbus and dbus-run-session."""
import os
import shutil
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import time
import unittest

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

SERVICE = "example.grymka.Grymka.SearchProvider"
PATH = "/example/grymka/Grymka/SearchProvider"
GNOME = "org.gnome.Shell.SearchProvider2"
KRUNNER = "org.kde.krunner1"
HERE = os.path.dirname(os.path.abspath(__file__))

PROGRAM_DICTIONARY = """[Uśmiechy]
:-) ## uśmiech
:-P ## język na wierzchu, żartuję
xD ## śmiech do łez
¯\\_(ツ)_/¯ ## wzruszenie ramion: nie wiem, trudno
:'( ## płacz
T_T ## płacz, smutek
-_- ## znudzenie
[Emoji]
🫩 ## twarz z workami pod oczami – zmęczenie, niewyspanie
👍 ## kciuk w górę – dobrze, zgoda
😂 ## śmiech do łez
"""
OWN_DICTIONARY = ":-P ## mój język\n"

# Writes its arguments, each ended by NUL, to <its own path>.started (whole or not at all).
STAND_IN = """#!/bin/sh
printf '%s\\0' "$@" >"$0.tmp" && mv "$0.tmp" "$0.started"
"""

SCRATCH = os.environ.get("GRYMKA_SEARCH_TEST_SCRATCH", "")
PICTURES = "--pictures" in sys.argv


def prefix():
    # Spaces in the path: the bus must start the service all the same. (A quote would be
    # quoted in the service file too, but dbus-daemon finds no service files under such a
    # folder in XDG_DATA_DIRS at all.)
    return os.path.join(SCRATCH, "the prefix", "with spaces")


def program_folder():
    return os.path.join(prefix(), "lib", "grymka")


def own_file():
    return os.path.join(SCRATCH, "data", "grymka", "grymy.dat")


class DBusError(Exception):
    def __init__(self, name, message):
        super().__init__(f"{name}: {message}")
        self.name = name


def gdbus(interface, method, *arguments, bus=None, dest=SERVICE, path=PATH, timeout=20):
    """Calls a method as `gdbus call` does and returns the reply's values; a D-Bus error is
    raised as DBusError. Each argument is a (type, value) pair, written in GVariant's text
    form."""
    command = ["gdbus", "call", "--timeout", str(timeout)]
    command += ["--address", bus] if bus else ["--session"]
    command += ["--dest", dest, "--object-path", path, "--method", f"{interface}.{method}"]
    command += [GLib.Variant(kind, value).print_(False) for kind, value in arguments]
    result = subprocess.run(command, capture_output=True, text=True, timeout=timeout + 10)
    if result.returncode != 0:
        error = result.stderr.strip()
        prefix_text = "GDBus.Error:"
        if prefix_text in error:
            name, _, message = error.split(prefix_text, 1)[1].partition(": ")
            raise DBusError(name, message)
        raise RuntimeError(f"gdbus failed: {error}")
    return GLib.Variant.parse(None, result.stdout.strip(), None, None).unpack()


def bus_call(method, *arguments, bus=None):
    """A call to the bus itself."""
    return gdbus("org.freedesktop.DBus", method, *arguments, bus=bus,
                 dest="org.freedesktop.DBus", path="/org/freedesktop/DBus")


def service_pid(bus=None):
    """The service's process id, or None when nobody owns its name."""
    try:
        return bus_call("GetConnectionUnixProcessID", ("s", SERVICE), bus=bus)[0]
    except DBusError as error:
        if error.name == "org.freedesktop.DBus.Error.NameHasNoOwner":
            return None
        raise


def end_service(bus=None):
    """Ends the service this test started, so that nothing keeps the bus's output open."""
    pid = service_pid(bus)
    if pid is not None:
        os.kill(pid, signal.SIGTERM)
        wait_for(lambda: not process_alive(pid), "the service to end")


def process_alive(pid):
    try:
        os.kill(pid, 0)
    except ProcessLookupError:
        return False
    # A child of ours that ended but was not reaped yet counts as ended.
    try:
        with open(f"/proc/{pid}/stat") as stat:
            return stat.read().rsplit(")", 1)[1].split()[0] != "Z"
    except FileNotFoundError:
        return False


def wait_for(condition, what, seconds=10):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if condition():
            return
        time.sleep(0.05)
    raise AssertionError(f"waited {seconds} s for {what}")


def results(*terms):
    return gdbus(GNOME, "GetInitialResultSet", ("as", list(terms)))[0]


def metas(ids):
    return gdbus(GNOME, "GetResultMetas", ("as", list(ids)))[0]


def first_metas(*terms, count=None):
    """The metas of what the terms find, as (name, description, clipboardText) and whether an
    icon came along."""
    ids = results(*terms)
    found = metas(ids[:count] if count else ids)
    return [(m["name"], m.get("description"), m.get("clipboardText"), "icon" in m) for m in found]


def read_text(path):
    with open(path, "rb") as source:
        return source.read().decode()


def started(program):
    """The arguments the stand-in for `program` was started with, once it was; then forgotten."""
    record = os.path.join(program_folder(), program + ".started")
    wait_for(lambda: os.path.exists(record), f"{program} to be started")
    with open(record, "rb") as arguments:
        values = arguments.read().decode().split("\0")[:-1]
    os.remove(record)
    return values


def nothing_started(program):
    time.sleep(0.3)  # what the service starts, it starts at once
    return not os.path.exists(os.path.join(program_folder(), program + ".started"))


class GnomeShellSearch(unittest.TestCase):
    """org.gnome.Shell.SearchProvider2, as GNOME Shell's remote search asks it."""

    def test_a_table_of_queries_gives_the_best_answer_first(self):
        icon = PICTURES  # emoji carry their picture when the build has the pictures
        table = [
            ("an emoticon: the own entry above the program's", [":-P"],
             [(":-P", "mój język", ":-P", False), (":-P", "język na wierzchu, żartuję", ":-P", False)]),
            ("an emoticon with a backslash", ["¯\\_(ツ)_/¯"],
             [("¯\\_(ツ)_/¯", "wzruszenie ramion: nie wiem, trudno", "¯\\_(ツ)_/¯", False)]),
            ("a variant: no nose, the last character repeated", [":)))"],
             [(":-)", "uśmiech", ":-)", False)]),
            ("an emoji with a skin tone", ["👍🏽"],
             [("👍", "kciuk w górę – dobrze, zgoda", "👍", icon)]),
            ("an emoji of Emoji 16.0", ["🫩"],
             [("🫩", "twarz z workami pod oczami – zmęczenie, niewyspanie", "🫩", icon)]),
            ("a Polish word without its letters", ["placz"],
             [(":'(", "płacz", ":'(", False), ("T_T", "płacz, smutek", "T_T", False)]),
            ("a Polish word with its letters", ["PŁACZ"],
             [(":'(", "płacz", ":'(", False), ("T_T", "płacz, smutek", "T_T", False)]),
            ("two words", ["smiech", "lez"],
             [("xD", "śmiech do łez", "xD", False), ("😂", "śmiech do łez", "😂", icon)]),
            ("one letter: only emoticons that begin with it", ["x"],
             [("xD", "śmiech do łez", "xD", False)]),
            ("nothing found", ["kotek"], []),
            # A pasted line, as GNOME Shell splits it at white space: its emoticons and emoji in
            # order, each once, before anything else; nothing of a time or a link.
            ("a pasted chat line", "[21:04] <ola> Hej :) co tam? xD 👍🏽 :)".split(),
             [(":-)", "uśmiech", ":-)", False), ("xD", "śmiech do łez", "xD", False),
              ("👍", "kciuk w górę – dobrze, zgoda", "👍", icon)]),
            ("emoji glued to words", ["no", "nie😂😂", "serio🫩"],
             [("😂", "śmiech do łez", "😂", icon),
              ("🫩", "twarz z workami pod oczami – zmęczenie, niewyspanie", "🫩", icon)]),
            ("a time and a link are not read", "spotkanie o 12:30 https://x.pl/a:P/T_T -_-".split(),
             [("-_-", "znudzenie", "-_-", False)]),
            ("an own entry explains a line as the program's window does", ["hehe", ":-P", "ok"],
             [(":-P", "mój język", ":-P", False)]),
            ("a line without emoticons", "spotkanie o 12:30 w sali 3".split(), []),
        ]
        for name, terms, expected in table:
            with self.subTest(name, terms=terms):
                self.assertEqual(first_metas(*terms), expected)

    def test_an_icon_is_a_serialized_gicon_of_a_png(self):
        if not PICTURES:
            self.skipTest("built without the emoji pictures")
        kind, value = metas(results("😂"))[0]["icon"]
        icon = Gio.Icon.deserialize(GLib.Variant("(sv)", (kind, GLib.Variant("ay", value))))
        self.assertIsInstance(icon, Gio.BytesIcon)
        self.assertTrue(icon.get_bytes().get_data().startswith(b"\x89PNG\r\n\x1a\n"))

    def test_a_subsearch_searches_again(self):
        previous = results("pl")
        self.assertEqual(previous, [])
        subsearch = gdbus(GNOME, "GetSubsearchResultSet", ("as", previous), ("as", ["placz"]))[0]
        self.assertEqual(subsearch, results("placz"))
        self.assertEqual(len(subsearch), 2)

    def test_an_own_entry_added_while_the_service_runs_is_found_at_once(self):
        self.assertEqual(results("o_O"), [])
        cli = os.path.join(prefix(), "bin", "grymka-cli")
        subprocess.run([cli, "--add", "o_O", "zdziwienie po mojemu"], check=True,
                       env=dict(os.environ, XDG_DATA_HOME=os.path.join(SCRATCH, "data")))
        self.assertEqual(first_metas("o_O"), [("o_O", "zdziwienie po mojemu", "o_O", False)])
        self.assertEqual(first_metas("zdziwienie", count=1)[0][0], "o_O")
        # The same entry edited by hand, in place.
        with open(own_file(), "a", encoding="utf-8") as own:
            own.write("O_o ## zdziwienie z drugiej strony\n")
        self.assertEqual(first_metas("O_o")[0][1], "zdziwienie z drugiej strony")

    def test_an_id_names_the_same_entry_after_the_own_file_changed(self):
        ids = results(":-P")
        with open(own_file(), "r+", encoding="utf-8") as own:
            entries = own.read()
            own.seek(0)
            own.write(";-) ## nowe mrugnięcie\n" + entries)
        self.assertEqual([m["description"] for m in metas(ids)],
                         ["mój język", "język na wierzchu, żartuję"])

    def test_activating_a_result_asks_nothing_more(self):
        ids = results("xD")
        gdbus(GNOME, "ActivateResult", ("s", ids[0]), ("as", ["xD"]), ("u", 0))
        self.assertTrue(nothing_started("grymka") and nothing_started("grymka-copy"))
        with self.assertRaises(DBusError) as error:
            gdbus(GNOME, "ActivateResult", ("s", "p0-00"), ("as", ["xD"]), ("u", 0))
        self.assertEqual(error.exception.name, "org.freedesktop.DBus.Error.InvalidArgs")

    def test_launch_search_opens_the_window_with_the_same_search(self):
        table = [
            (["placz"], ["--szukaj=placz"]),
            ([":-P"], ["--filtr=:-P"]),
            (["x"], ["--filtr=x"]),
            ([":)))"], ["--wyjasnij=:)))"]),
            (["Hej", ":)", "co", "tam?", "😂"], ["--wyjasnij=Hej :) co tam? 😂"]),
            (["kotek"], ["--szukaj=kotek"]),
            # Nothing in the terms is read by a shell or as an option.
            (["-s", "$(touch", "pwned)", ";", "rm"], ["--szukaj=-s $(touch pwned) ; rm"]),
        ]
        for terms, arguments in table:
            with self.subTest(terms=terms):
                gdbus(GNOME, "LaunchSearch", ("as", terms), ("u", 0))
                self.assertEqual(started("grymka"), arguments)
        for folder in [SCRATCH, "/"]:
            self.assertFalse(os.path.exists(os.path.join(folder, "pwned")))


class KRunnerSearch(unittest.TestCase):
    """org.kde.krunner1, as KRunner's D-Bus runner asks it."""

    def match(self, query):
        return gdbus(KRUNNER, "Match", ("s", query))[0]

    def test_matches_carry_the_meaning_and_a_falling_relevance(self):
        matches = self.match(":-P")
        self.assertEqual([(m[1], m[2], m[3], m[5]) for m in matches],
                         [(":-P", "grymka", 100, {"subtext": "mój język"}),
                          (":-P", "grymka", 100, {"subtext": "język na wierzchu, żartuję"})])
        words = self.match("placz")
        self.assertEqual([m[1] for m in words], [":'(", "T_T"])
        self.assertEqual({m[3] for m in words}, {30})
        relevances = [m[4] for m in matches + words]
        self.assertEqual(relevances, sorted(relevances, reverse=True))
        self.assertTrue(all(0 <= r <= 1 for r in relevances))
        self.assertEqual(self.match("kotek"), [])
        # A pasted line: its emoticons first and in order, as exact matches.
        line = self.match("Hej :) co tam?\n😂 o 12:30")
        self.assertEqual([(m[1], m[3]) for m in line], [(":-)", 100), ("😂", 100)])

    def test_three_actions(self):
        actions = gdbus(KRUNNER, "Actions")[0]
        self.assertEqual([a[0] for a in actions], ["kopiuj-grymke", "kopiuj-objasnienie", "pokaz"])
        self.assertEqual(actions[2][1], "Pokaż w programie Grymka ++")

    def test_run_copies_through_klipper_where_it_is_on_the_bus(self):
        record = os.path.join(SCRATCH, "klipper")
        klipper = subprocess.Popen(["/usr/bin/python3", os.path.join(HERE, "fake_klipper.py"),
                                    record], stdout=subprocess.PIPE, text=True)
        try:
            self.assertEqual(klipper.stdout.readline().strip(), "ready")
            match = self.match("¯\\_(ツ)_/¯")[0][0]
            gdbus(KRUNNER, "Run", ("s", match), ("s", ""))
            gdbus(KRUNNER, "Run", ("s", match), ("s", "kopiuj-objasnienie"))
            gdbus(KRUNNER, "Run", ("s", match), ("s", "kopiuj-grymke"))
            wanted = "¯\\_(ツ)_/¯\0wzruszenie ramion: nie wiem, trudno\0¯\\_(ツ)_/¯\0"
            wait_for(lambda: os.path.exists(record) and read_text(record) == wanted,
                     "Klipper to get three texts")
            self.assertTrue(nothing_started("grymka-copy"))
        finally:
            klipper.terminate()
            klipper.wait()
            klipper.stdout.close()

    def test_run_copies_through_grymka_copy_without_klipper(self):
        match = self.match(":-P")[0][0]
        gdbus(KRUNNER, "Run", ("s", match), ("s", ""))
        self.assertEqual(started("grymka-copy"), ["--", ":-P"])
        gdbus(KRUNNER, "Run", ("s", self.match("-_-")[0][0]), ("s", "kopiuj-grymke"))
        self.assertEqual(started("grymka-copy"), ["--", "-_-"])

    def test_run_shows_the_entry_in_the_window(self):
        gdbus(KRUNNER, "Run", ("s", self.match("placz")[1][0]), ("s", "pokaz"))
        self.assertEqual(started("grymka"), ["--filtr=T_T"])

    def test_run_refuses_unknown_ids_and_actions(self):
        match = self.match("xD")[0][0]
        for match_id, action in [("nonsense", ""), ("p9-7844", ""), (match, "usun")]:
            with self.subTest(match_id=match_id, action=action):
                with self.assertRaises(DBusError) as error:
                    gdbus(KRUNNER, "Run", ("s", match_id), ("s", action))
                self.assertEqual(error.exception.name, "org.freedesktop.DBus.Error.InvalidArgs")
        self.assertTrue(nothing_started("grymka") and nothing_started("grymka-copy"))
        gdbus(KRUNNER, "Teardown")


class BadInput(unittest.TestCase):
    """What a peer may send: every answer is a D-Bus error or an empty one, and the service goes
    on answering."""

    def tearDown(self):
        self.assertEqual(results(":-P")[:1], ["o0-3a2d50"], "the service stopped answering")

    def test_unknown_ids_get_no_metas(self):
        known = results("xD")[0]
        self.assertEqual([m["id"] for m in metas(["nonsense", "", "o0-zz", known, "p5-3a2d50"])],
                         [known])

    def test_no_terms(self):
        self.assertEqual(results(), [])
        self.assertEqual(results("", "  "), [])

    def test_a_term_of_a_megabyte(self):
        # Over gdbus' argument limit: the same call through GDBus directly.
        bus = Gio.bus_get_sync(Gio.BusType.SESSION)
        for term in ["x" * (1 << 20), ":-P " * (1 << 18)]:
            reply = bus.call_sync(SERVICE, PATH, GNOME, "GetInitialResultSet",
                                  GLib.Variant("(as)", ([term],)), GLib.VariantType("(as)"),
                                  Gio.DBusCallFlags.NONE, 20000, None)
            self.assertEqual(reply.unpack(), ([],))
            reply = bus.call_sync(SERVICE, PATH, GNOME, "GetResultMetas",
                                  GLib.Variant("(as)", ([term],)), GLib.VariantType("(aa{sv})"),
                                  Gio.DBusCallFlags.NONE, 20000, None)
            self.assertEqual(reply.unpack(), ([],))

    def test_invalid_utf8_in_a_term(self):
        # No GDBus call can carry it, so the message is written by hand; the bus refuses it. The
        # same message with valid UTF-8 gets the service's answer.
        address = os.environ["DBUS_SESSION_BUS_ADDRESS"]
        self.assertIn(b"p0-3a2728", send_raw_call(address, "placz".encode()))
        self.assertIsNone(send_raw_call(address, b"placz \xff\xfe"))

    def test_a_wrong_signature(self):
        bus = Gio.bus_get_sync(Gio.BusType.SESSION)
        with self.assertRaises(GLib.Error) as error:
            bus.call_sync(SERVICE, PATH, GNOME, "GetResultMetas", GLib.Variant("(s)", ("xD",)),
                          None, Gio.DBusCallFlags.NONE, 20000, None)
        self.assertIn("UnknownMethod", error.exception.message)


def send_raw_call(address, term):
    """Sends GetInitialResultSet([term]) with `term`'s bytes as they are, through a connection
    of its own. Returns the bytes of the service's answer, or None when the bus refused the
    message (an error, or the connection closed)."""
    params = dict(part.split("=", 1) for part in address.split(":", 1)[1].split(","))
    path = ("\0" + params["abstract"]) if "abstract" in params else params["path"]
    connection = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    connection.connect(path)
    connection.settimeout(10)
    connection.sendall(b"\0AUTH EXTERNAL " + str(os.getuid()).encode().hex().encode() + b"\r\n")
    if not connection.recv(4096).startswith(b"OK"):
        raise RuntimeError("the bus refused the authentication")
    connection.sendall(b"BEGIN\r\n")

    def message(serial, fields, signature, body):
        def pad(data, to):
            return data + b"\0" * (-len(data) % to)

        def field(code, kind, text):
            value = text.encode()
            if kind == b"g":
                encoded = bytes([len(value)]) + value + b"\0"
            else:
                encoded = struct.pack("<I", len(value)) + value + b"\0"
            return bytes([code, 1]) + kind + b"\0" + encoded

        if signature:
            fields = fields + [(8, b"g", signature)]
        array = b""
        for each in fields:  # each field a struct, so each begins on 8 bytes
            array = pad(array, 8) + field(*each)
        header = struct.pack("<cBBBIII", b"l", 1, 0, 1, len(body), serial, len(array))
        return pad(header + array, 8) + body

    hello = message(1, [(1, b"o", "/org/freedesktop/DBus"), (2, b"s", "org.freedesktop.DBus"),
                        (3, b"s", "Hello"), (6, b"s", "org.freedesktop.DBus")], "", b"")
    body = struct.pack("<II", 4 + len(term) + 1, len(term)) + term + b"\0"
    call = message(2, [(1, b"o", PATH), (2, b"s", GNOME), (3, b"s", "GetInitialResultSet"),
                       (6, b"s", SERVICE)], "as", body)
    connection.sendall(hello + call)
    received = b""
    answered = b"\x05\x01u\x00\x02\x00\x00\x00"  # a REPLY_SERIAL field naming the call
    try:
        while b"org.freedesktop.DBus.Error" not in received:
            try:
                chunk = connection.recv(65536)
            except socket.timeout:
                return received if answered in received else None
            if not chunk:
                return None  # disconnected: the bus threw the message out
            received += chunk
            if answered in received:
                connection.settimeout(0.5)  # the rest of the answer, then quiet
        return None
    finally:
        connection.close()


class UnloadableDictionary(unittest.TestCase):
    """grymy.dat missing, or a folder in its place: each question gets an error that names the
    file, and the service answers again once the file is back."""

    def test_errors_name_the_file_and_the_service_recovers(self):
        end_service()
        dictionary = os.path.join(program_folder(), "grymy.dat")
        kept = dictionary + ".kept"
        os.rename(dictionary, kept)
        try:
            for broken in ["missing", "a folder"]:
                if broken == "a folder":
                    os.mkdir(dictionary)
                for call in [lambda: results("xD"), lambda: metas(["p0-7844"]),
                             lambda: gdbus(KRUNNER, "Match", ("s", "xD"))]:
                    with self.subTest(broken), self.assertRaises(DBusError) as error:
                        call()
                    self.assertEqual(error.exception.name, "org.freedesktop.DBus.Error.Failed")
                    self.assertIn(dictionary, str(error.exception))
                self.assertEqual(gdbus(KRUNNER, "Actions")[0][0][0], "kopiuj-grymke")
            os.rmdir(dictionary)
        finally:
            os.rename(kept, dictionary)
        self.assertEqual(len(results("placz")), 2)


class Lifetime(unittest.TestCase):
    """On buses of its own: the service ends after a while without questions, and D-Bus starts
    it again at the next; it also ends when its bus goes away."""

    def private_bus(self, **environment):
        daemon = subprocess.run(["dbus-daemon", "--session", "--fork", "--print-address=1",
                                 "--print-pid=1"], capture_output=True, text=True, check=True,
                                env=dict(os.environ, **environment))
        address, pid = daemon.stdout.split()
        self.addCleanup(lambda: process_alive(int(pid)) and os.kill(int(pid), signal.SIGTERM))
        return address, int(pid)

    def test_ends_when_idle_and_starts_again(self):
        bus, _ = self.private_bus(GRYMKA_SEARCH_IDLE_MS="1500")
        self.addCleanup(end_service, bus)
        ask = lambda: gdbus(GNOME, "GetInitialResultSet", ("as", ["xD"]), bus=bus)[0]  # noqa
        self.assertEqual(ask(), ["p0-7844"])
        first = service_pid(bus)
        wait_for(lambda: service_pid(bus) is None, "the idle service to give up its name")
        wait_for(lambda: not process_alive(first), "the idle service to end")
        self.assertEqual(ask(), ["p0-7844"])
        self.assertNotEqual(service_pid(bus), first)

    def test_ends_with_its_bus(self):
        bus, daemon = self.private_bus()
        gdbus(KRUNNER, "Match", ("s", "xD"), bus=bus)
        service = service_pid(bus)
        os.kill(daemon, signal.SIGTERM)
        wait_for(lambda: not process_alive(service), "the service to end with its bus")


def install(build, scratch):
    subprocess.run(["cmake", "--install", build, "--prefix", prefix()], check=True,
                   stdout=subprocess.DEVNULL)
    with open(os.path.join(program_folder(), "grymy.dat"), "w", encoding="utf-8") as out:
        out.write(PROGRAM_DICTIONARY)
    os.makedirs(os.path.dirname(own_file()))
    with open(own_file(), "w", encoding="utf-8") as out:
        out.write(OWN_DICTIONARY)
    for program in ["grymka", "grymka-copy"]:
        stand_in = os.path.join(program_folder(), program)
        with open(stand_in, "w") as out:
            out.write(STAND_IN)
        os.chmod(stand_in, 0o755)


def main():
    if not SCRATCH:
        build = os.path.abspath(sys.argv[1])
        scratch = tempfile.mkdtemp(prefix="grymka-search-")
        os.environ["GRYMKA_SEARCH_TEST_SCRATCH"] = scratch
        globals()["SCRATCH"] = scratch
        try:
            install(build, scratch)
            environment = dict(os.environ,
                               XDG_DATA_DIRS=os.path.join(prefix(), "share") + ":/usr/share",
                               XDG_DATA_HOME=os.path.join(scratch, "data"))
            # The service, started by the bus, gets the bus's environment.
            result = subprocess.run(["dbus-run-session", "--", sys.executable] + sys.argv,
                                    env=environment, cwd=scratch, timeout=600)
            return result.returncode
        finally:
            shutil.rmtree(scratch, ignore_errors=True)
    # On the private bus.
    sys.argv = [sys.argv[0]] + [a for a in sys.argv[2:] if a != "--pictures"]
    program = unittest.main(exit=False, verbosity=2)
    end_service()
    return 0 if program.result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())

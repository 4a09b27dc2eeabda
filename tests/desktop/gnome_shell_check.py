"""Runs Debian's GNOME Shell headless on the session bus it is given (gnome_shell_test.sh sets the
stage) and asks the installed desktop search service through the shell's own search code, by
org.gnome.Shell.Eval: the provider's answers as the shell reads them (names, descriptions,
clipboardText, icons), the same search typed into the overview (what it lists, and a screenshot),
Enter on the first result (the shell copies the emoticon), and the provider's LaunchSearch.
    gnome_shell_check.py PREFIX SCREENSHOT SHELL_LOG"""
import json
import os
import signal
import subprocess
import sys
import time

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

PREFIX, SCREENSHOT, SHELL_LOG = sys.argv[1:4]
SERVICE = "example.grymka.Grymka.SearchProvider"
PROVIDER = ("Main.overview._overview.controls._searchController._searchResults._providers"
            ".find(p => p.isRemoteProvider && p.appInfo.get_id() === "
            "'example.grymka.Grymka.desktop')")
BUS = Gio.bus_get_sync(Gio.BusType.SESSION)


def call(name, path, interface, method, arguments, reply_type, timeout=30000):
    return BUS.call_sync(name, path, interface, method, arguments, GLib.VariantType(reply_type),
                         Gio.DBusCallFlags.NONE, timeout, None).unpack()


def evaluate(code):
    """The JSON value of `code` evaluated in the shell; an exception raised there fails."""
    success, result = call("org.gnome.Shell", "/org/gnome/Shell", "org.gnome.Shell", "Eval",
                           GLib.Variant("(s)", (code,)), "(bs)")
    if not success:
        raise AssertionError(f"Eval failed: {result}\n{code}")
    return json.loads(result) if result else None


def wait_for(what, condition, seconds=30):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(0.2)
    raise AssertionError(f"waited {seconds} s for {what}")


def evaluate_async(body):
    """Runs `body`, the body of an async JS function, in the shell and returns its result."""
    evaluate("global.__grymka = null; (async () => {" + body + "})().then("
             "r => { global.__grymka = JSON.stringify({ok: r}); },"
             "e => { global.__grymka = JSON.stringify({error: String(e)}); }); true")
    # Slow on a busy machine: the shell draws its frames on the CPU.
    answer = json.loads(wait_for("an answer from the shell", lambda: evaluate("global.__grymka"),
                                 120))
    if "error" in answer:
        raise AssertionError(f"the shell says: {answer['error']}")
    return answer["ok"]


def ask(*terms):
    """The provider's answers to `terms`, as the shell reads them."""
    return evaluate_async(f"""
        const Gio = imports.gi.Gio;
        const provider = {PROVIDER};
        const ids = await provider.getInitialResultSet({json.dumps(terms)},
                                                       new Gio.Cancellable());
        const metas = await provider.getResultMetas(ids, new Gio.Cancellable());
        return metas.map(m => {{
            const icon = m.createIcon(24);
            return [m.name, m.description, m.clipboardText,
                    !!icon && icon.gicon instanceof Gio.BytesIcon];
        }});""")


def overview_search(text, expected):
    """Types `text` into the overview's search and waits until its list of our answers shows
    the names `expected` (the list of the search before stays until the new one is in)."""
    evaluate(f"Main.overview.show(); Main.overview.searchEntry.set_text({json.dumps(text)}); true")
    listed = None

    def shows_expected():
        nonlocal listed
        listed = evaluate(f"(() => {{ const d = {PROVIDER}.display; return d && d.visible ?"
                          " d._content.get_children().map(c => c.metaInfo.name) : null; })()")
        return listed == expected
    try:
        wait_for(f"the overview to list the answers to {text}", shows_expected, 120)
    except AssertionError:
        raise AssertionError(f"the overview lists {listed!r} for {text!r}, not {expected!r}")
    print(f"ok: the overview lists for {text!r}: {listed!r}", flush=True)


def screenshot(path):
    # Without the banner that says the shell is in unsafe mode, over the search entry.
    evaluate("Main.messageTray.getSources().forEach(source => source.destroy()); true")
    time.sleep(1)
    call("org.gnome.Shell.Screenshot", "/org/gnome/Shell/Screenshot",
         "org.gnome.Shell.Screenshot", "Screenshot", GLib.Variant("(bbs)", (False, False, path)),
         "(bs)")
    check(f"a screenshot in {path}", os.path.getsize(path) > 10000, True)


def check(what, got, expected):
    if got != expected:
        raise AssertionError(f"{what}: got {got!r}, expected {expected!r}")
    print(f"ok: {what}: {got!r}", flush=True)


def started_window():
    record = os.path.join(PREFIX, "lib", "grymka", "grymka.started")
    wait_for("the window to be started", lambda: os.path.exists(record), 10)
    with open(record, "rb") as arguments:
        return arguments.read().decode().split("\0")[:-1]


def end_service():
    if call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
            "NameHasOwner", GLib.Variant("(s)", (SERVICE,)), "(b)")[0]:
        pid = call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                   "GetConnectionUnixProcessID", GLib.Variant("(s)", (SERVICE,)), "(u)")[0]
        os.kill(pid, signal.SIGTERM)


def main():
    subprocess.run(["gsettings", "set", "org.gnome.shell", "enabled-extensions",
                    "['grymka-test@grymka.example']"], check=True)
    started = time.monotonic()
    with open(SHELL_LOG, "w") as log:
        shell = subprocess.Popen(["gnome-shell", "--headless", "--virtual-monitor", "1024x768",
                                  "--wayland", "--no-x11"], stdout=log, stderr=log)
    try:
        def shell_ready():
            try:
                return evaluate("1 + 1") == 2
            except GLib.Error:
                return False
        wait_for("GNOME Shell to answer Eval", shell_ready, 90)
        wait_for("the shell to finish starting", lambda: evaluate(
            "!Main.layoutManager._startingUp"), 90)
        wait_for("the shell to load our provider", lambda: evaluate(f"!!{PROVIDER}"))
        print(f"GNOME Shell answers after {time.monotonic() - started:.1f} s", flush=True)

        check("an emoticon: the own entry first", ask(":-P")[:2],
              [[":-P", "mój język", ":-P", False],
               [":-P", "wystawiony język: żart, przekomarzanie się", ":-P", False]])
        check("a Polish word without its letters", [m[0] for m in ask("placz")][:3],
              [":'-D", ":'-(", ":'("])
        emoji = ask("🫩")[0]
        check("an emoji: its name, its copy and its picture", [emoji[0], emoji[2], emoji[3]],
              ["🫩", "🫩", True])
        check("a variant: the last character repeated", [m[0] for m in ask(":-PPP")][:1], [":-PP"])

        # What a person sees: the overview with the answers, and a search with pictures.
        overview_search("placz", [":'-D", ":'-(", ":'(", ":'((", ":,("])
        screenshot(SCREENSHOT)
        overview_search("zmeczenie", ["~_~", "🫠", "😶‍🌫️", "😮‍💨", "😓"])
        root, extension = os.path.splitext(SCREENSHOT)
        screenshot(root + "-emoji" + extension)

        overview_search("xD", ["xD", "xDD", "xDDD"])
        check("Enter on the first result copies it", evaluate_async("""
            const St = imports.gi.St;
            Main.overview._overview.controls._searchController._searchResults.activateDefault();
            return await new Promise(done => St.Clipboard.get_default().get_text(
                St.ClipboardType.CLIPBOARD, (clipboard, text) => done(text)));"""), "xD")

        evaluate(f"{PROVIDER}.launchSearch(['placz']); true")
        check("LaunchSearch opens the window with", started_window(), ["--szukaj=placz"])
        print(f"done after {time.monotonic() - started:.1f} s", flush=True)
    finally:
        end_service()
        shell.terminate()
        try:
            shell.wait(20)
        except subprocess.TimeoutExpired:
            shell.kill()
            shell.wait()


if __name__ == "__main__":
    main()

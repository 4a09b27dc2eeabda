"""KDE's own runner framework asks the installed desktop search service: KF5's RunnerModel
(Debian's qml-module-org-kde-runnermodel, the model KRunner's views were built on), in qmlscene
on the offscreen platform, finds the service's KRunner file through XDG_DATA_DIRS, lets D-Bus
start it on a private session bus, and shows what it read of the answers: text, subtext
(description), runner, type, relevance, actions. Its default action on the first answer copies
the emoticon through a stand-in Klipper.
    krunner_test.py BUILD_DIR
Needs qmlscene and the runner model (scripts/install-deps.sh krunner); without them it says why
and is skipped (exit 77)."""
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
RUNNER_MODEL = "/usr/lib/x86_64-linux-gnu/qt5/qml/org/kde/runnermodel"
SERVICE = "example.grymka.Grymka.SearchProvider"


def fail(what):
    print(f"FAIL: {what}", file=sys.stderr)
    sys.exit(1)


def check(what, got, expected):
    if got != expected:
        fail(f"{what}: got {got!r}, expected {expected!r}")
    print(f"ok: {what}: {got!r}", flush=True)


def ask_runners(scratch):
    """On the private bus: the runner model's answers, query by query, and what Klipper got."""
    record = os.path.join(scratch, "klipper")
    klipper = subprocess.Popen(["/usr/bin/python3", os.path.join(HERE, "fake_klipper.py"), record],
                               stdout=subprocess.PIPE, text=True)
    try:
        if klipper.stdout.readline().strip() != "ready":
            fail("the stand-in Klipper did not start")
        model = subprocess.run(
            ["qmlscene", os.path.join(HERE, "krunner_model.qml")], capture_output=True, text=True,
            timeout=120, env=dict(os.environ, QT_QPA_PLATFORM="offscreen",
                                  QT_QUICK_BACKEND="software"))
    finally:
        klipper.terminate()
        klipper.wait()
        klipper.stdout.close()
        # The service the model's questions started: it holds the bus's output open.
        pid = subprocess.run(["gdbus", "call", "--session", "--dest", "org.freedesktop.DBus",
                              "--object-path", "/org/freedesktop/DBus", "--method",
                              "org.freedesktop.DBus.GetConnectionUnixProcessID", SERVICE],
                             capture_output=True, text=True).stdout
        if pid.startswith("(uint32 "):
            os.kill(int(pid[len("(uint32 "):].split(",")[0]), signal.SIGTERM)
    lines = [line.split("qml: ", 1)[1] for line in model.stderr.splitlines() if "qml: " in line]
    if model.returncode != 0 or len(lines) != 3:
        fail(f"qmlscene ended with {model.returncode}:\n{model.stderr}")
    copied = open(record, "rb").read().decode() if os.path.exists(record) else ""
    return {answer["query"]: answer["answers"] for answer in map(json.loads, lines)}, copied


def main():
    if not shutil.which("qmlscene") or not os.path.isdir(RUNNER_MODEL):
        print("SKIP: KF5's runner model is not installed (scripts/install-deps.sh krunner)")
        return 77
    if sys.argv[1:2] == ["--on-bus"]:
        answers, copied = ask_runners(sys.argv[2])
        mine = [a for a in answers[":-P"] if a["runner"] == "Grymka ++"]
        check("an emoticon, as KRunner reads it",
              [(a["label"], a["description"], a["type"], a["actions"]) for a in mine[:2]],
              [(":-P", "mój język", 100, 3),
               (":-P", "wystawiony język: żart, przekomarzanie się", 100, 3)])
        check("the first answer's relevance", mine[0]["relevance"], 1)
        words = [a for a in answers["placz"] if a["runner"] == "Grymka ++"]
        check("words of a meaning", [a["label"] for a in words[:3]], [":'-D", ":'-(", ":'("])
        relevances = [a["relevance"] for a in words]
        check("a relevance that falls", relevances == sorted(relevances, reverse=True) and
              0 < relevances[-1] < relevances[0] < 1 and {a["type"] for a in words} == {30}, True)
        check("nothing found", [a for a in answers["kotek zzz"] if a["runner"] == "Grymka ++"], [])
        check("the default action copies the emoticon", copied, ":-P\0")
        return 0

    scratch = tempfile.mkdtemp(prefix="grymka-krunner-")
    try:
        prefix = os.path.join(scratch, "prefix")
        subprocess.run(["cmake", "--install", sys.argv[1], "--prefix", prefix], check=True,
                       stdout=subprocess.DEVNULL)
        os.makedirs(os.path.join(scratch, "data", "grymka"))
        with open(os.path.join(scratch, "data", "grymka", "grymy.dat"), "w") as own:
            own.write(":-P ## mój język\n")
        environment = dict(os.environ, XDG_DATA_DIRS=os.path.join(prefix, "share") + ":/usr/share",
                           XDG_DATA_HOME=os.path.join(scratch, "data"),
                           XDG_CONFIG_HOME=os.path.join(scratch, "config"),
                           XDG_RUNTIME_DIR=scratch)
        return subprocess.run(["dbus-run-session", "--", sys.executable, __file__, "--on-bus",
                               scratch], env=environment, timeout=300).returncode
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())

"""Stands in for KDE's Klipper on a session bus: owns org.kde.klipper and writes each text it is
given through setClipboardContents to a file, one NUL-ended text after another.
    fake_klipper.py RECORD_FILE
Prints "ready" once it owns the name."""
import sys

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

INTERFACE = """
<node>
  <interface name="org.kde.klipper.klipper">
    <method name="setClipboardContents"><arg name="s" type="s" direction="in"/></method>
  </interface>
</node>"""


def main():
    record = sys.argv[1]
    loop = GLib.MainLoop()
    info = Gio.DBusNodeInfo.new_for_xml(INTERFACE).interfaces[0]

    def called(connection, sender, path, interface, method, parameters, invocation):
        with open(record, "ab") as out:
            out.write(parameters.unpack()[0].encode() + b"\0")
        invocation.return_value(None)

    def bus_acquired(connection, name):
        connection.register_object("/klipper", info, called, None, None)

    def name_acquired(connection, name):
        print("ready", flush=True)

    Gio.bus_own_name(Gio.BusType.SESSION, "org.kde.klipper", Gio.BusNameOwnerFlags.NONE,
                     bus_acquired, name_acquired, lambda *_: loop.quit())
    loop.run()


if __name__ == "__main__":
    main()

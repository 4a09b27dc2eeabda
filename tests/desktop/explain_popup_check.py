#!/usr/bin/env python3
"""Reads the explanation popup through AT-SPI, as a screen reader does.

    explain_popup_check.py PID HEADER ROW...

Finds the running program by its process id and checks that its one window is the popup, a
dialog, whose header line says HEADER and whose list rows say, in order, the ROWs given as
"emoticon=meaning": the row's name and its description. Every control a user reaches is named.
"""

import sys
import time

import pyatspi

POPUP = 'Grymka ++: wyjaśnienie'


def wait_for(probe, seconds=10):
    deadline = time.monotonic() + seconds
    while True:
        try:
            value = probe()
        except Exception:  # an object that went away while we looked
            value = None
        if value or time.monotonic() > deadline:
            return value
        time.sleep(0.1)


def find_application(pid):
    for app in pyatspi.Registry.getDesktop(0):
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except Exception:
            pass
    return None


def descendants(node):
    for child in node:
        if child is None:
            continue
        yield child
        if child.getRole() not in (pyatspi.ROLE_LIST, pyatspi.ROLE_LIST_BOX):
            yield from descendants(child)


def said(pid, header):
    """(the header line, the list's name, its rows) once the header says `header`."""
    app = find_application(pid)
    windows = [w for w in app if w is not None and w.name == POPUP] if app else []
    if len(windows) != 1:
        return None
    popup = windows[0]
    controls = list(descendants(popup))
    labels = [n.name for n in controls if n.getRole() == pyatspi.ROLE_LABEL]
    if header not in labels:
        return None
    lists = [n for n in controls if n.getRole() in (pyatspi.ROLE_LIST, pyatspi.ROLE_LIST_BOX)]
    unnamed = [n.getRoleName() for n in controls
               if n.getRole() in (pyatspi.ROLE_LIST, pyatspi.ROLE_PUSH_BUTTON) and not n.name.strip()]
    rows = [f'{row.name}={row.description}' for row in lists[0]
            if row is not None and row.getRole() == pyatspi.ROLE_LIST_ITEM] if lists else []
    return popup.getRole(), [l.name for l in lists], rows, unnamed


def main():
    pid, header, expected = int(sys.argv[1]), sys.argv[2], sys.argv[3:]
    found = wait_for(lambda: said(pid, header), 20)
    if found is None:
        print(f'FAIL: no popup of process {pid} whose header says {header!r}')
        return 1
    # The rows may still be coming in over the bus: read again, for a while, until they are as
    # expected.
    deadline = time.monotonic() + 5
    while found[2] != expected and time.monotonic() < deadline:
        time.sleep(0.1)
        found = said(pid, header) or found
    role, lists, rows, unnamed = found
    failures = []
    if role != pyatspi.ROLE_DIALOG:
        failures.append(f'the popup is a {role}, not a dialog')
    if len(lists) != 1:
        failures.append(f'lists: {lists}')
    if unnamed:
        failures.append(f'controls without a name: {unnamed}')
    if rows != expected:
        failures.append(f'rows {rows}, expected {expected}')
    for failure in failures:
        print('FAIL:', failure)
    if not failures:
        print(f'ok: {header}: {lists[0]!r} reads {rows}')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())

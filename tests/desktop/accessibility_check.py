#!/usr/bin/env python3
"""Looks at Grymka ++ through AT-SPI the way a screen reader does.

    accessibility_check.py PID

Finds the running program by its process id, then checks that every control in the main window
has a name, that the list rows carry the meaning of their emoticon as their description, that
selecting a row through AT-SPI shows its meaning in the meaning box, and that the About dialog
opened and closed from there names its controls too; finally presses the Koniec button through
AT-SPI (the caller checks that the program ended).
"""

import sys
import time

import pyatspi

SHRUG = '¯\\_(ツ)_/¯'
SHRUG_MEANING = 'wzruszenie ramion: nie wiem, trudno'
BUTTONS = ['Filtr', 'WWW', 'O programie', 'Koniec']
# Roles a user reaches or reads; each needs a name to be told apart.
NAMED_ROLES = {pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_LIST, pyatspi.ROLE_LIST_BOX,
               pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_LABEL, pyatspi.ROLE_IMAGE,
               pyatspi.ROLE_ICON}

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


def wait_for(probe, seconds=10):
    deadline = time.monotonic() + seconds
    while True:
        value = probe()
        if value or time.monotonic() > deadline:
            return value
        time.sleep(0.1)


def find_application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except Exception:  # an application that went away while we looked
            pass
    return None


def descendants(node, skip_rows=True):
    """Every object below node; list rows are left to the row checks."""
    for child in node:
        if child is None:
            continue
        yield child
        if not (skip_rows and child.getRole() in (pyatspi.ROLE_LIST, pyatspi.ROLE_LIST_BOX)):
            yield from descendants(child, skip_rows)


def describe(node):
    return f'{node.getRoleName()} {node.name!r}'


def top_level(app, name):
    return [w for w in app if w is not None and w.name == name]


def press(button):
    """Presses a button through its AT-SPI action, as a screen reader does."""
    action = button.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if not check(names[:1] == ['Press'], f'{describe(button)} actions: {names}'):
        return False
    try:
        action.doAction(0)
    except Exception:  # the program may end before it answers
        pass
    return True


def check_named(controls):
    for node in controls:
        if node.getRole() in NAMED_ROLES:
            check(node.name.strip() != '', f'a control without a name: {describe(node)}')


def button(controls, name):
    return next(n for n in controls if n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name == name)


def main():
    pid = int(sys.argv[1])
    app = wait_for(lambda: find_application(pid), 20)
    if app is None:
        print('FAIL: the program never showed up on the accessibility bus')
        return 1

    windows = top_level(app, 'Grymka ++')
    if not check(len(windows) == 1, f'one window named "Grymka ++", found {[describe(w) for w in app]}'):
        return report()
    window = windows[0]
    check(window.getRole() == pyatspi.ROLE_FRAME, f'the main window is a frame: {describe(window)}')
    controls = list(descendants(window))
    for node in controls:
        print('  ', describe(node))
    check_named(controls)

    lists = [n for n in controls if n.getRole() in (pyatspi.ROLE_LIST, pyatspi.ROLE_LIST_BOX)]
    check([n.name for n in lists] == ['Lista grymek'], f'the list: {[describe(n) for n in lists]}')
    texts = [n for n in controls if n.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY)]
    check([n.name for n in texts] == ['Objaśnienie'], f'the meaning box: {[describe(n) for n in texts]}')
    buttons = sorted(n.name for n in controls if n.getRole() == pyatspi.ROLE_PUSH_BUTTON)
    check(buttons == sorted(BUTTONS), f'the buttons: {buttons}')
    if failures:
        return report()

    # The rows, as a screen reader reads them: the emoticon as name, its meaning as description.
    emoticons = lists[0]
    rows = [row for row in emoticons if row is not None and row.getRole() == pyatspi.ROLE_LIST_ITEM]
    said = [(row.name, row.description) for row in rows]
    check(said == [(':-)', 'uśmiech'), (SHRUG, SHRUG_MEANING), (':-(', 'smutek')],
          f'rows (name, description): {said}')

    # A screen reader selects a row through the row's own action (Qt names it Toggle); the
    # meaning box must follow as it does for a click.
    meaning_box = texts[0].queryText()
    check(meaning_box.getText(0, -1) == '', 'the meaning box is empty at start')
    row_action = rows[1].queryAction()
    row_actions = [row_action.getName(i) for i in range(row_action.nActions)]
    if not check(row_actions == ['Toggle'], f'row actions: {row_actions}'):
        return report()
    row_action.doAction(0)
    shown = wait_for(lambda: meaning_box.getText(0, -1) == SHRUG_MEANING)
    check(shown, f'after selecting {SHRUG} the meaning box says {meaning_box.getText(0, -1)!r}')
    if failures:
        return report()
    print('ok: every control is named; rows tell their meaning; selecting through AT-SPI works')

    # O programie opens the About dialog, whose controls are named as well; OK closes it.
    if not press(button(controls, 'O programie')):
        return report()
    dialogs = wait_for(lambda: top_level(app, 'O programie ...'))
    if not check(len(dialogs) == 1, 'the About dialog did not appear on the accessibility bus'):
        return report()
    about = list(descendants(dialogs[0]))
    for node in about:
        print('  ', describe(node))
    check_named(about)
    about_buttons = sorted(n.name for n in about if n.getRole() == pyatspi.ROLE_PUSH_BUTTON)
    check(about_buttons == ['Info o systemie', 'OK'], f'About buttons: {about_buttons}')
    check(any(n.name == 'Wersja 1.0.0' for n in about), 'no "Wersja 1.0.0" in the About dialog')
    if failures or not press(button(about, 'OK')):
        return report()
    check(wait_for(lambda: not top_level(app, 'O programie ...')), 'OK did not close the About dialog')
    if failures:
        return report()
    print('ok: the About dialog names its controls and closes with OK')

    # Koniec ends the program.
    press(button(controls, 'Koniec'))
    return report()


def report():
    for failure in failures:
        print('FAIL:', failure)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())

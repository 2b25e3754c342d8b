#!/usr/bin/python3
"""The real program in the user's language: under LANG=de_DE.UTF-8 its help,
a mistake on the command line, the labels of its menu bar, a menu's items, a
control's name and a failure's notice are German, read from its output and,
through AT-SPI, from its window; under LANG=C they are the English texts.
Run by atspi-session.sh under run-xvfb.sh --wm. Usage: tst_language.py PROGRAM
"""

import os
import subprocess
import sys
import tempfile

from tst_atspi import (MENU_ITEMS, Events, Role, check, close_menu, descendants, failures, find, fresh,
                       passes, shown_windows, the_app, wait_for, xdotool)

LANGUAGES = {
    "de_DE.UTF-8": {
        "help": "Aufruf: ondavia [OPTION] [DATEI...]",
        "mistake": "ondavia: unbekannte Option „--kaputt“",
        "labels": ["Datei", "Ansicht", "Wiedergabe", "Hilfe"],
        "view": "Vollbild",
        "mute": "Stumm",
        "notice": "„broken.mkv“ kann nicht abgespielt werden",
        "noticeName": "Hinweis",
    },
    "C": {
        "help": "Usage: ondavia [OPTION] [FILE...]",
        "mistake": "ondavia: unknown option '--kaputt'",
        "labels": ["File", "View", "Play", "Help"],
        "view": "Full screen",
        "mute": "Mute",
        "notice": "Cannot play “broken.mkv”",
        "noticeName": "Notice",
    },
}


def run_in(program, lang, folder):
    want = LANGUAGES[lang]
    env = dict(os.environ, LANG=lang, LC_ALL="", LC_MESSAGES="", LANGUAGE="")
    out = subprocess.run([program, "--help"], env=env, capture_output=True, text=True).stdout
    check(out.splitlines()[:1] == [want["help"]], f"{lang}: --help begins {want['help']!r} ({out.splitlines()[:1]})")
    err = subprocess.run([program, "--kaputt"], env=env, capture_output=True, text=True)
    check(err.returncode == 2 and err.stderr.startswith(want["mistake"]),
          f"{lang}: a mistake in the options says {want['mistake']!r} ({err.stderr.splitlines()[:1]})")

    broken = os.path.join(folder, "broken.mkv")
    with open(broken, "wb") as f:
        f.write(os.urandom(20000))
    events = Events("object:state-changed:focused")
    proc = subprocess.Popen([program, broken], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        app = wait_for(lambda: the_app(proc.pid), 30)
        window = app and wait_for(lambda: find(app, Role.FRAME), 10)
        if not check(window is not None, f"{lang}: the window is on the accessibility bus"):
            return
        bar = find(window, Role.MENU_BAR)
        labels = [bar.get_child_at_index(i).get_name() for i in range(bar.get_child_count())][:4] if bar else []
        check(labels == want["labels"], f"{lang}: the menu bar reads {want['labels']} ({labels})")
        check(find(window, Role.CHECK_BOX, want["mute"]) is not None, f"{lang}: the mute button is {want['mute']!r}")
        notice = wait_for(lambda: next((o for o in descendants(fresh(window)) if o.get_role() == Role.LABEL
                                        and o.get_name() == want["noticeName"]
                                        and want["notice"] in (fresh(o).get_description() or "")), None), 10)
        check(notice is not None, f"{lang}: the failure's notice, {want['noticeName']!r}, reads {want['notice']!r}")
        before = shown_windows(proc.pid)
        xdotool("key", "alt+v")
        check(bool(wait_for(lambda: any(t.startswith("object:state-changed:focused") and role in MENU_ITEMS
                                        and name == want["view"] and on for t, role, name, on in events.seen))),
              f"{lang}: the View menu begins with {want['view']!r}")
        close_menu(proc.pid, before)
    finally:
        proc.terminate()
        proc.wait(20)


def main():
    program = sys.argv[1]
    folder = tempfile.mkdtemp()
    for lang in LANGUAGES:
        run_in(program, lang, folder)
    print(f"{len(passes)} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

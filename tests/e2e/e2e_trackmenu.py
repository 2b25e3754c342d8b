#!/usr/bin/python3
"""The video area's track menu in the real program, as a user and a screen
reader meet it.

Run by tests/ui/atspi-session.sh under run-xvfb.sh --wm: the program plays a
video first, so that its OpenGL video window is made, then, by a double click
on its entry, a Matroska file made here (audio eng and deu, subtitles fra); a
real right click on that video window opens the menu, whose items and check marks are read from the
accessibility bus. Items are chosen with the real keys (Down to the item, as
its focus event tells, then Enter), and what the engine then reports is read
back from the next opening's check marks. Load subtitles… goes through Qt's
file dialog, found by its exact title, with a name typed into it.
Usage: e2e_trackmenu.py PROGRAM WRITEMEDIA
"""

import os
import signal
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "ui"))
from tst_atspi import Atspi, Role, State, centre, find, fresh, shown_windows, the_app, wait_for, xdotool  # noqa: E402

FIRST_OPENING = ["(Audio)", "* Audio eng [eng]", "Audio deu [deu]", "--",
                 "(Subtitles)", "Off", "* Track 1 [fra]", "--", "Load subtitles…",
                 "--", "Open URL…", "* Hardware decoding"]
# What follows the tracks, for this file (sound and subtitles, no chapters,
# no pictures): the playback part.
PLAYBACK_PART = ["--", "Speed", "(Chapters)", "(Screenshot)", "A-B loop", "Audio delay: 0 ms",
                 "Subtitle delay: 0 ms", "Keep speed for the next files"]


class Failure(Exception):
    pass


def expect(ok, what):
    if not ok:
        raise Failure(what)
    print("PASS: " + what, flush=True)


def shown(menu):
    """The menu as the in-process tests write it: "--" a separator, "(x)" a
    disabled item, "* x" a checked one."""
    out = []
    for i in range(menu.get_child_count()):
        item = fresh(menu.get_child_at_index(i))
        if item.get_role() == Role.SEPARATOR:
            out.append("--")
            continue
        states = item.get_state_set()
        name = item.get_name()
        if not states.contains(State.SENSITIVE):
            name = f"({name})"
        elif states.contains(State.CHECKED):
            name = "* " + name
        out.append(name)
    return out


class FocusedItems:
    """The menu items that take the focus, as they arrive. A popup menu is
    no child of the application on the accessibility bus; its items are
    reached from their focus events, as a screen reader reaches them."""

    def __init__(self):
        self.items = []
        self._listener = Atspi.EventListener.new(self._record)
        self._listener.register("object:state-changed:focused")

    def _record(self, event):
        # Toggles say they are check boxes.
        if event.detail1 and event.source.get_role() in (Role.MENU_ITEM, Role.CHECK_BOX):
            self.items.append(event.source)

    def next_after(self, key):
        """Presses the key and returns the item that takes the focus."""
        self.items.clear()
        xdotool("key", key)
        return wait_for(lambda: self.items[-1] if self.items else None, 5)


class Player:
    def __init__(self, proc, video):
        self.proc, self.video = proc, video
        self.focus = FocusedItems()
        # The main window and its video window; a search while a window goes
        # away may miss them, so they never count as the menu's.
        self.main = shown_windows(proc.pid)

    def open_menu(self):
        """Right click on the middle of the video, then Down to its first item;
        returns the menu's windows and that item."""
        before = shown_windows(self.proc.pid)
        xdotool("mousemove", *map(str, centre(self.video)), "click", "3")
        menu = wait_for(lambda: shown_windows(self.proc.pid) - before - self.main, 5)
        expect(bool(menu), "a right click on the video opens a menu")
        item = self.focus.next_after("Down")
        expect(item is not None, "Down moves into the menu")
        return menu, item

    def closed(self, menu):
        return bool(wait_for(lambda: not (shown_windows(self.proc.pid) & menu), 5))

    def read_menu(self, expected, what, part=slice(0, -len(PLAYBACK_PART))):
        """Opens the menu until its part (the tracks, unless told) reads as
        expected (the tracks come a moment after the file has opened); Esc
        closes it."""
        got = None
        for _ in range(10):
            menu, item = self.open_menu()
            got = shown(item.get_parent())[part]
            xdotool("key", "Escape")
            expect(self.closed(menu), "Esc closes the menu")
            if got == expected:
                break
            wait_for(lambda: False, 0.3)
        expect(got == expected, f"{what}: {got}")

    def choose(self, name):
        """Opens the menu, moves down to the item, and takes it with Enter."""
        menu, item = self.open_menu()
        for _ in range(12):
            if item is not None and item.get_name() == name:
                break
            item = self.focus.next_after("Down")
        else:
            raise Failure(f"Down never reached {name!r}")
        xdotool("key", "Return")
        expect(self.closed(menu), f"Enter on {name!r} closes the menu")


def dialog_window(pid, title):
    """The program's window of exactly this title, waiting for it."""
    def search():
        for wid in shown_windows(pid):
            out = subprocess.run(["xdotool", "getwindowname", wid], capture_output=True, text=True)
            if out.stdout.rstrip("\n") == title:
                return wid
        return None
    return wait_for(search, 10)


def window_id(pid):
    """The program's top-level window: the one with a frame of its own."""
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid), "--name", "Ondavia"],
                         capture_output=True, text=True)
    return out.stdout.split()[0]


def run(proc, folder):
    app = wait_for(lambda: the_app(proc.pid), 30)
    expect(app is not None, "the program is on the accessibility bus")
    window = wait_for(lambda: find(app, Role.FRAME), 10)
    video = window and find(window, Role.FILLER, "Video")
    expect(video is not None, "its video area is there")
    expect(bool(wait_for(lambda: len(shown_windows(proc.pid)) == 2, 10)),
           "the window and, once a video plays, its video window show")
    playlist = find(window, Role.LIST, "Playlist")
    tracks = wait_for(lambda: playlist.get_child_count() == 2 and fresh(playlist.get_child_at_index(1)), 10)
    expect(bool(tracks), "the Matroska file is listed second")
    x, y = centre(tracks)
    xdotool("mousemove", str(x), str(y), "click", "--repeat", "2", "--delay", "80", "1")
    expect(bool(wait_for(lambda: "film.mkv" in subprocess.run(
        ["xdotool", "getwindowname", str(window_id(proc.pid))], capture_output=True, text=True).stdout, 10)),
        "a double click on it plays it")
    expect(len(shown_windows(proc.pid)) == 2, "the video window stays for a file without pictures")
    player = Player(proc, video)

    player.read_menu(FIRST_OPENING, "the menu lists the file's audio and subtitle tracks, Off and Load subtitles…")
    player.read_menu(PLAYBACK_PART, "the playback part follows: speed, chapters and screenshot disabled here, "
                     "A-B loop, the delays", slice(-len(PLAYBACK_PART), None))

    player.choose("Audio deu [deu]")
    player.read_menu(["(Audio)", "Audio eng [eng]", "* Audio deu [deu]"] + FIRST_OPENING[3:],
                     "choosing the second audio track by keys selects it in the engine")

    player.choose("Off")
    player.read_menu(["(Audio)", "Audio eng [eng]", "* Audio deu [deu]", "--",
                      "(Subtitles)", "* Off", "Track 1 [fra]"] + FIRST_OPENING[7:],
                     "choosing Off turns the subtitles off")

    srt = os.path.join(folder, "it's; extra.srt")
    with open(srt, "w") as f:
        f.write("1\n00:00:00,000 --> 00:00:30,000\nExtra\n")
    player.choose("Load subtitles…")
    wid = dialog_window(proc.pid, "Load subtitles")
    expect(wid is not None, "Load subtitles… opens the dialog titled \"Load subtitles\"")
    xdotool("windowactivate", "--sync", wid)
    wait_for(lambda: False, 0.3)
    xdotool("type", "--delay", "20", srt)
    wait_for(lambda: False, 0.3)
    xdotool("key", "Return")
    expect(bool(wait_for(lambda: wid not in shown_windows(proc.pid), 10)), "Enter takes the typed name")
    player.read_menu(["(Audio)", "Audio eng [eng]", "* Audio deu [deu]", "--",
                      "(Subtitles)", "Off", "Track 1 [fra]", "* it's; extra.srt"] + FIRST_OPENING[7:],
                     "the loaded subtitles are listed and selected")


def main():
    program, writemedia = sys.argv[1], sys.argv[2]
    folder = tempfile.mkdtemp()
    pictures = os.path.join(folder, "pictures.y4m")
    subprocess.run([writemedia, "video", pictures, "30"], check=True)
    film = os.path.join(folder, "film.mkv")
    subprocess.run([writemedia, "tracks", film, "30"], check=True)
    log = open(os.path.join(folder, "program.log"), "w")
    proc = subprocess.Popen([program, pictures, film], stdout=log, stderr=subprocess.STDOUT)
    failed = None
    try:
        run(proc, folder)
    except Failure as failure:
        failed = str(failure)
    finally:
        if proc.poll() is None:
            proc.send_signal(signal.SIGTERM)
            try:
                proc.wait(20)
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.wait()
    if failed:
        print("FAIL: " + failed)
        print("--- the program's output:\n" + open(log.name).read())
        return 1
    print("e2e_trackmenu passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/python3
"""Web addresses in the real program, against a local server
(tests/support/streamserver.py) on 127.0.0.1.

Run by tests/ui/atspi-session.sh under run-xvfb.sh --wm; the list, the
strip's time text and notice are read from the accessibility bus. A radio
from the command line is listed by its stream title and shows elapsed time
and no slider; a file handed over by another start plays with its length; a
stream opened through MPRIS's OpenUri stalls, says "Buffering", and the window
still answers the window manager's ping and opens its menus; a 404 and a
redirect to a local file, opened by Open URL…, are told. The list is saved
with Save playlist, the program killed, the file read from disk, loaded with
Load playlist in a new start, kept at a normal end and back at the next start.
Usage: e2e_streams.py PROGRAM WMPING SERVER
"""

import os
import re
import signal
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "ui"))
from tst_atspi import Role, State, descendants, find, fresh, shown_windows, the_app, wait_for, xdotool  # noqa: E402
from e2e_trackmenu import Failure, Player, dialog_window, expect, window_id  # noqa: E402


class Server:
    def __init__(self, script, folder):
        self.proc = subprocess.Popen([sys.executable, script, folder], stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL, text=True)
        self.port = int(self.proc.stdout.readline())

    def url(self, path):
        return f"http://127.0.0.1:{self.port}/{path}"


class Program:
    """One start of the program, its window read over the accessibility bus."""
    started = []

    def __init__(self, binary, args, log, env=None):
        self.proc = subprocess.Popen([binary, *args], stdout=log, stderr=subprocess.STDOUT,
                                     env={**os.environ, **(env or {})})
        Program.started.append(self.proc)
        app = wait_for(lambda: the_app(self.proc.pid), 30)
        expect(app is not None, "the program is on the accessibility bus")
        self.window = wait_for(lambda: find(app, Role.FRAME), 10)
        self.playlist = find(self.window, Role.LIST, "Playlist")
        self.clock = find(self.window, Role.LABEL, "Time")
        self.slider = find(self.window, Role.SLIDER, "Position")
        self.player = Player(self.proc, find(self.window, Role.FILLER, "Video"))

    def entries(self):
        fresh(self.playlist)
        return [fresh(e).get_name() for e in descendants(self.playlist) if e.get_role() == Role.LIST_ITEM]

    def time_text(self):
        return fresh(self.clock).get_description() or ""

    def notice_text(self):
        # Looked up afresh: a label that was hidden at the start may come anew.
        for label in descendants(fresh(self.window)):
            if label.get_role() == Role.LABEL and label.get_name() == "Notice":
                return fresh(label).get_description() or ""
        return ""

    def caption(self):
        return subprocess.run(["xdotool", "getwindowname", window_id(self.proc.pid)],
                              capture_output=True, text=True).stdout.strip()

    def type_into(self, title, text):
        """Types text into the program's dialog of this title and takes it with Enter."""
        wid = dialog_window(self.proc.pid, title)
        expect(wid is not None, f"the dialog \"{title}\" opens")
        xdotool("windowactivate", "--sync", wid)
        wait_for(lambda: False, 0.3)
        xdotool("key", "ctrl+a")
        xdotool("type", "--delay", "10", text)
        xdotool("key", "Return")
        expect(bool(wait_for(lambda: dialog_window(self.proc.pid, title) is None, 10)), "Enter takes it")

    def end(self, how):
        self.proc.send_signal(how)
        self.proc.wait(20)


def expect_soon(read, ok, what, seconds=15):
    """Waits until ok(read()) holds; says what was read last. The value that
    held is the one judged: a stream's state may have moved on since."""
    last = []

    def holds():
        last[:] = [read()]
        return ok(last[0])

    wait_for(holds, seconds)
    expect(bool(ok(last[0])), f"{what} ({last[0]!r})")


def playing_and_answering(program, wmping):
    """The window answers the window manager's ping, and its menus open."""
    wid = window_id(program.proc.pid)
    for _ in range(3):
        ping = subprocess.run([wmping, wid, "1000"], capture_output=True, text=True)
        expect(ping.returncode == 0, f"the window answers the window manager's ping ({ping.stdout.strip()})")
        wait_for(lambda: False, 0.5)
    menu, _ = program.player.open_menu()
    xdotool("key", "Escape")
    expect(program.player.closed(menu), "Esc closes the video area's menu")
    before = shown_windows(program.proc.pid)
    xdotool("key", "alt+f")
    menu = wait_for(lambda: shown_windows(program.proc.pid) - before, 5)
    expect(bool(menu), "Alt+F opens the File menu")
    xdotool("key", "Escape")
    expect(program.player.closed(menu), "Esc closes it")


def first_start(binary, wmping, server, folder, log):
    radio = server.url("icy/radio.mp3?title=Song%20One&station=Radio%20X")
    program = Program(binary, [radio], log)
    expect_soon(program.entries, lambda e: e == ["1. Song One"], "the radio is listed by its stream title")
    expect_soon(program.time_text, lambda t: re.fullmatch(r"0:0[2-9]", t), "a live stream shows its elapsed time alone")
    expect(not fresh(program.slider).get_state_set().contains(State.SHOWING), "and no position slider")

    tone = server.url("tone.wav")
    handed = subprocess.run([binary, tone], capture_output=True, text=True, timeout=20)
    expect(handed.returncode == 0, f"another start hands a web address over ({handed.stderr.strip()})")
    expect_soon(program.entries, lambda e: e[1:] == ["2. Tone.wav"], "it is listed by its path's last part")
    expect_soon(program.caption, lambda c: tone in c, "and plays")
    expect_soon(program.time_text, lambda t: re.fullmatch(r"0:0\d / 0:03", t), "with its length")

    stall = server.url("stall/radio.mp3?bytes=8000")
    reply = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.mpris.MediaPlayer2.ondavia",
                            "/org/mpris/MediaPlayer2", "org.mpris.MediaPlayer2.Player.OpenUri", "string:" + stall],
                           capture_output=True, text=True, timeout=20)
    expect(reply.returncode == 0, f"MPRIS's OpenUri takes a web address ({reply.stderr.strip()})")
    expect_soon(program.entries, lambda e: e[2:] == ["3. Radio.mp3"], "it is listed")
    expect_soon(program.time_text, lambda t: re.fullmatch(r"Buffering \d+ %", t), "a stream that stalls says it buffers")
    playing_and_answering(program, wmping)

    for path, what, why in [("missing.mp3", "a 404", "HTTP error 404"),
                            ("redirect?to=file:///etc/passwd", "a redirect to a local file", "")]:
        program.player.choose("Open URL…")
        program.type_into("Open URL", "  " + server.url(path) + " ")
        shown = "Cannot play \u201c" + server.url(path)
        expect_soon(program.notice_text, lambda n: n.startswith(shown) and why in n,
                    f"{what} opened by Open URL… is told")
    expect_soon(program.entries, lambda e: len(e) == 5, "both are listed")

    saved = os.path.join(folder, "streams.odv")
    xdotool("key", "ctrl+s")
    program.type_into("Save Ondavia's playlist", saved)
    expected = [radio, tone, stall, server.url("missing.mp3"), server.url("redirect?to=file:///etc/passwd")]
    expect_soon(lambda: os.path.exists(saved), bool, "Save playlist writes the file")
    program.end(signal.SIGKILL)
    with open(saved) as f:
        lines = f.read().splitlines()
    expect(lines == expected, f"the saved file holds the addresses themselves ({lines})")
    return expected, saved


def later_starts(binary, expected, saved, log):
    program = Program(binary, [], log)
    xdotool("key", "ctrl+l")
    program.type_into("Load Ondavia's playlist", saved)
    titles = ["1. Radio.mp3", "2. Tone.wav", "3. Radio.mp3", "4. Missing.mp3", "5. Redirect"]
    expect_soon(program.entries, lambda e: e == titles, "Load playlist lists them")
    program.end(signal.SIGTERM)
    with open(os.path.join(os.environ["XDG_CONFIG_HOME"], "Ondavia", "Ondavia.conf")) as f:
        stored = f.read()
    expect(all(a.split("?")[0] in stored for a in expected), "the store keeps them at the end")
    program = Program(binary, [], log)
    expect_soon(program.entries, lambda e: e == titles, "and the next start lists them again")
    program.end(signal.SIGTERM)


def main():
    binary, wmping, script = sys.argv[1:4]
    folder = tempfile.mkdtemp()
    os.makedirs(os.path.join(folder, "served"))
    server = Server(script, os.path.join(folder, "served"))
    log = open(os.path.join(folder, "program.log"), "w")
    failed = None
    try:
        expected, saved = first_start(binary, wmping, server, folder, log)
        later_starts(binary, expected, saved, log)
    except Failure as failure:
        failed = str(failure)
        subprocess.run(["import", "-window", "root", os.path.join(folder, "failed.png")], check=False)
    finally:
        for proc in Program.started:
            if proc.poll() is None:
                proc.kill()
                proc.wait()
        server.proc.kill()
    if failed:
        print("FAIL: " + failed + " (the screen: " + os.path.join(folder, "failed.png") + ")")
        print("--- the program's output:\n" + open(log.name).read())
        return 1
    print("e2e_streams passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())

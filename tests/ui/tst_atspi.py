#!/usr/bin/python3
"""The real program as a screen reader sees it, through AT-SPI.

Run by atspi-session.sh under run-xvfb.sh --wm: the program plays a short
silent file made here, and the test reads its window from the accessibility
bus, presses the label menus through their actions, moves between them with
real keys, clicks the mute button with the real mouse, reads and sets the
volume, reads the menus' items, selects and plays an entry through the list's
interfaces, and checks what is reported and announced. Usage: tst_atspi.py PROGRAM
"""

import os
import re
import signal
import subprocess
import sys
import tempfile
import time
import warnings
import wave

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

# Debian 12's bindings name the action calls as older clients did.
warnings.filterwarnings("ignore", category=DeprecationWarning)

Role = Atspi.Role
State = Atspi.StateType
# A menu's items: commands, and toggles, which say they are check boxes.
MENU_ITEMS = (Role.MENU_ITEM, Role.CHECK_BOX)

failures = []
passes = []


def check(ok, what):
    print(("PASS: " if ok else "FAIL: ") + what, flush=True)
    (passes if ok else failures).append(what)
    return ok


def pump(seconds):
    """Runs the main loop (the events arrive there) for a while."""
    end = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while time.monotonic() < end:
        while context.pending():
            context.iteration(False)
        time.sleep(0.01)


def wait_for(condition, seconds=10):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        value = condition()
        if value:
            return value
        pump(0.05)
    return condition()


def fresh(obj):
    obj.clear_cache()
    return obj


def descendants(obj):
    yield obj
    for i in range(obj.get_child_count()):
        child = obj.get_child_at_index(i)
        if child is not None:
            yield from descendants(child)


def find(root, role, name=None):
    for obj in descendants(root):
        if obj.get_role() == role and (name is None or obj.get_name() == name):
            return obj
    return None


def action_names(obj):
    if "Action" not in obj.get_interfaces():
        return []
    return [obj.get_action_name(i) for i in range(obj.get_n_actions())]


def do_action(obj, name):
    return obj.do_action(action_names(obj).index(name))


def centre(obj):
    r = obj.get_extents(Atspi.CoordType.SCREEN)
    return r.x + r.width // 2, r.y + r.height // 2


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True)


def shown_windows(pid):
    """The program's mapped windows: its main window's and those of any open menu."""
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)], capture_output=True, text=True)
    return set(out.stdout.split())


def close_menu(pid, before):
    """Esc, and the windows shown are those shown before the menu opened."""
    xdotool("key", "Escape")
    return wait_for(lambda: shown_windows(pid) == before, 5)


def write_silence(path, seconds):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(8000)
        w.writeframes(b"\0\0" * 8000 * seconds)


class Events:
    """The events a screen reader listens for, as they arrive."""

    def __init__(self, *types):
        self.seen = []
        self._listener = Atspi.EventListener.new(self._record)
        for t in types:
            self._listener.register(t)

    def _record(self, event):
        source = event.source
        self.seen.append((event.type, source.get_role(), source.get_name(), event.detail1))
        if event.type.startswith("object:state-changed:focused") and event.detail1:
            self.focus = source

    focus = None

    def focused(self, name_start):
        """Waits until a menu item whose name starts so takes the focus."""
        return wait_for(lambda: any(t.startswith("object:state-changed:focused") and role in MENU_ITEMS
                                    and name.startswith(name_start) and on for t, role, name, on in self.seen))

    def announced_check(self, name, on):
        return wait_for(lambda: any(t.startswith("object:state-changed:checked") and n == name and d == int(on)
                                    for t, _, n, d in self.seen))


def main():
    program = sys.argv[1]
    folder = tempfile.mkdtemp()
    media = os.path.join(folder, "silence.wav")
    write_silence(media, 3)
    second = os.path.join(folder, "second.wav")
    write_silence(second, 3)
    conf = os.path.join(os.environ["XDG_CONFIG_HOME"], "Ondavia", "Ondavia.conf")
    # The file was left at 12:34 last time (as the positions file knows files:
    # size and modification time in milliseconds): its opening offers to continue.
    state = os.environ["XDG_STATE_HOME"] = os.path.join(folder, "state")
    os.makedirs(os.path.join(state, "Ondavia"))
    with open(os.path.join(state, "Ondavia", "positions"), "w") as f:
        info = os.stat(media)
        f.write(f"# Ondavia positions 1\n754.000\t{info.st_size}\t{info.st_mtime_ns // 1000000}\t{media}\n")

    events = Events("object:state-changed:focused", "object:state-changed:checked")
    log = open(os.path.join(folder, "program.log"), "w")
    proc = subprocess.Popen([program, media, second], stdout=log, stderr=subprocess.STDOUT)
    try:
        run(proc, events, media, second)
    finally:
        if proc.poll() is None:
            proc.send_signal(signal.SIGTERM)  # the window closes and saves, as at a logout
            try:
                proc.wait(20)
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.wait()
    stored = open(conf).read() if os.path.exists(conf) else ""
    check(re.search(r"^\[Sound\]\s*\nMute=On$", stored, re.M) is not None,
          "the stored mute state is what the last click made")
    check(re.search(r"^Volume=35$", stored, re.M) is not None, "the volume a screen reader set, and a key, is stored")
    if failures:
        print("--- the program's output:\n" + open(log.name).read())
    print(f"{len(passes)} passed, {len(failures)} failed")
    return 1 if failures else 0


def the_app(pid):
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_process_id() == pid and app.get_child_count() > 0:
            return app
    return None


def run(proc, events, media, second):
    app = wait_for(lambda: the_app(proc.pid), 30)
    if not check(app is not None, "the program is on the accessibility bus"):
        return
    window = wait_for(lambda: find(app, Role.FRAME), 10)
    if not check(window is not None, "its window is a frame"):
        return

    names(window, media)
    continue_offer(window)
    label_menus(window, events, proc.pid)
    mute(window, events)
    volume(window)
    menu_items(window, events, proc.pid)
    play_entry(window, second)
    compact_list(window, events, proc.pid)


def names(window, media):
    unnamed = [f"{o.get_role_name()} under {o.get_parent().get_role_name()} {o.get_parent().get_name()!r}"
               for o in descendants(window) if o.get_role() != Role.FILLER and not o.get_name()]
    check(not unnamed, f"every control in the window has a name (unnamed: {unnamed})")

    bar = find(window, Role.MENU_BAR)
    check(bar is not None and bar.get_parent().get_role() == Role.FRAME, "the label row is the window's menu bar")
    items = [bar.get_child_at_index(i) for i in range(bar.get_child_count())] if bar else []
    check([(i.get_role(), i.get_name()) for i in items] ==
          [(Role.MENU_ITEM, n) for n in ("File", "View", "Play", "Help", "List")],
          "its items are the menu items File, View, Play, Help and List")
    check(all(action_names(i)[:1] == ["Press"] and i.get_key_binding(0) == f"Alt+{i.get_name()[0]}" for i in items),
          "each item has a Press action and its Alt key")

    buttons = [b.get_name() for b in descendants(window)
               if b.get_role() == Role.PUSH_BUTTON and not b.get_name().startswith("Continue from")]
    check(sorted(buttons) == sorted(["Play Previous", "Play", "Pause", "Stop", "Play next", "Open file",
                                     "Add file to playlist", "Remove file from playlist"]),
          f"the eight command buttons are named (got {buttons})")
    check(find(window, Role.CHECK_BOX, "Mute") is not None, "the mute button is a toggle named Mute")
    check(find(window, Role.FILLER, "Video") is not None, "the video area is named")

    playlist = find(window, Role.LIST, "Playlist")
    entries = [e.get_name() for e in descendants(playlist) if e.get_role() == Role.LIST_ITEM] if playlist else []
    check(len(entries) == 2 and "silence.wav" in entries[0].lower() and "second.wav" in entries[1].lower(),
          f"the playlist's entries read their texts ({entries})")

    strip = find(window, Role.SLIDER, "Position")
    time_text = re.compile(r"^0:0\d / 0:03$")
    loaded = wait_for(lambda: strip and abs(fresh(strip).get_maximum_value() - 3.0) < 0.1
                      and time_text.match(strip.get_description()), 15)
    check(bool(loaded), "the position slider counts the file's 3 seconds and describes itself by the time text "
          f"(max {strip.get_maximum_value() if strip else None}, {strip.get_description() if strip else None!r})")
    if strip:
        check(strip.get_minimum_value() == 0 and 0 <= strip.get_current_value() <= strip.get_maximum_value(),
              "its value lies between 0 and the length, in seconds")
    clock = find(window, Role.LABEL, "Time")
    check(clock is not None and time_text.match(fresh(clock).get_description() or ""),
          "the time text is named Time and reads the time")


def continue_offer(window):
    offer = wait_for(lambda: find(window, Role.PUSH_BUTTON, "Continue from 12:34 — Ctrl+R"), 5)
    check(offer is not None, "the offer to continue from where the file was left reads its text")
    if offer is None:
        return
    check(do_action(offer, "Press"), "it can be pressed")
    check(bool(wait_for(lambda: not fresh(offer).get_state_set().contains(State.SHOWING), 5)),
          "pressed, the offer is gone")


def label_menus(window, events, pid):
    bar = find(window, Role.MENU_BAR)
    firsts = {"File": "Open file", "View": "Full screen", "Play": "Play", "Help": "About"}
    before = shown_windows(pid)
    for label, first in firsts.items():
        events.seen.clear()
        do_action(find(bar, Role.MENU_ITEM, label), "Press")
        check(bool(events.focused(first)), f"the {label} item's Press action opens its menu at {first!r}")
        check(bool(close_menu(pid, before)), "and Esc closes it")
    # With a menu open, Right and Left move along the row as in a menu bar (List is hidden here).
    events.seen.clear()
    do_action(find(bar, Role.MENU_ITEM, "Help"), "Press")
    events.focused("About")
    xdotool("key", "Right")
    check(bool(events.focused("Open file")), "Right in the Help menu opens the File menu")
    xdotool("key", "Left")
    check(bool(events.focused("About")), "Left in the File menu opens the Help menu")
    close_menu(pid, before)


def mute(window, events):
    button = find(window, Role.CHECK_BOX, "Mute")
    if not button:
        return
    checked = lambda on: wait_for(lambda: fresh(button).get_state_set().contains(State.CHECKED) == on, 5)
    check(checked(False), "the mute toggle starts unchecked, sound on")
    events.seen.clear()
    xdotool("mousemove", *map(str, centre(button)), "click", "1")
    check(checked(True) and bool(events.announced_check("Mute", True)), "a click checks it and says so")
    events.seen.clear()
    do_action(button, "Toggle")
    check(checked(False) and bool(events.announced_check("Mute", False)), "its Toggle action clicks it back")
    xdotool("mousemove", *map(str, centre(button)), "click", "1")
    check(checked(True), "and a click checks it again")


def compact_list(window, events, pid):
    # The keyboard alone: Alt+V, down to Compact, Enter.
    events.seen.clear()
    xdotool("key", "alt+v")
    check(bool(events.focused("Full screen")), "Alt+V opens the View menu at its first item")
    xdotool("key", "Down", "Down", "Return")
    bar = find(window, Role.MENU_BAR)
    item = find(bar, Role.MENU_ITEM, "List")
    shown = wait_for(lambda: fresh(item).get_state_set().contains(State.SHOWING), 5)
    check(bool(shown), "in the compact view the List item shows")
    before = shown_windows(pid)
    events.seen.clear()
    do_action(item, "Press")
    check(bool(events.focused("Playlist")), "its Press action opens the playlist menu")
    close_menu(pid, before)


def volume(window):
    """The level is the mute button's value: read, set through the value
    interface, and followed when a key changes it."""
    button = find(window, Role.CHECK_BOX, "Mute")
    if not check(button is not None and "Value" in button.get_interfaces(), "the mute button offers a value"):
        return
    check(button.get_minimum_value() == 0 and button.get_maximum_value() == 100
          and fresh(button).get_current_value() == 100, "it reads the volume, 100 of 0 to 100, at first")
    button.set_current_value(40)
    check(bool(wait_for(lambda: fresh(button).get_current_value() == 40, 5)), "a screen reader sets it to 40")
    xdotool("key", "slash")
    check(bool(wait_for(lambda: fresh(button).get_current_value() == 35, 5)), "and reads 35 after the softer key")


def menu_items(window, events, pid):
    """Down through the View and Play menus with real keys: each item as a
    screen reader reads it, by the focus events."""
    before = shown_windows(pid)
    seen = {}
    for key, count in (("alt+v", 4), ("alt+p", 10)):
        events.focus = None
        xdotool("key", key)
        for _ in range(count):
            item = wait_for(lambda: events.focus, 5)
            if item is None:
                break
            item = fresh(item)
            seen[item.get_name()] = item
            events.focus = None
            xdotool("key", "Down")
        close_menu(pid, before)
    expected = ["Full screen", "Always on top", "Compact", "Zoom", "Play", "Pause", "Stop", "Play next",
                "Play previous", "Repeat playlist", "Repeat current file", "Shuffle"]
    check(all(name in seen for name in expected), f"the menu items are read as words (read: {sorted(seen)})")
    for name in ("Always on top", "Compact", "Repeat playlist", "Repeat current file", "Shuffle"):
        item = seen.get(name)
        check(item is not None and item.get_role() == Role.CHECK_BOX and not item.get_state_set().contains(State.CHECKED),
              f"the unchecked toggle {name!r} says it is one, not checked")
    check("Play" in seen and seen["Play"].get_role() == Role.MENU_ITEM, "a command is a menu item")
    full = seen.get("Full screen")
    check(full is not None and full.get_key_binding(0) == "Alt+Enter",
          f"Full screen's key binding is Alt+Enter ({full.get_key_binding(0) if full else None!r})")


def play_entry(window, second):
    """The second entry selected through the list's table and played by its action."""
    playlist = find(window, Role.LIST, "Playlist")
    if not check(playlist is not None and "Table" in playlist.get_interfaces(), "the playlist offers its selection"):
        return
    playlist.add_row_selection(1)
    entry = playlist.get_child_at_index(1)
    check(bool(wait_for(lambda: playlist.is_row_selected(1) and fresh(entry).get_state_set().contains(State.SELECTED),
                        5)), "the second entry is selected through it")
    check(action_names(entry)[:1] == ["Play"], f"an entry's action is Play ({action_names(entry)})")
    do_action(entry, "Play")
    caption = f'"{second}" - Ondavia'
    check(bool(wait_for(lambda: fresh(window).get_name() == caption, 10)),
          f"its Play action plays it ({fresh(window).get_name()!r})")


if __name__ == "__main__":
    sys.exit(main())

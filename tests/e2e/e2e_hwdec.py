#!/usr/bin/python3
"""Hardware decoding in the real program: on by default, decoding in
software where the machine has no hardware decoder (as here), which
ONDAVIA_DEBUG=1 prints as mpv's hwdec-current; the video area's checkable
"Hardware decoding" turns it off and on, and the choice is back at the next
start.

Run by tests/ui/atspi-session.sh under run-xvfb.sh --wm, an H.264 video made
with ffmpeg playing on the OpenGL surface; the menu is read over AT-SPI.
Usage: e2e_hwdec.py PROGRAM
"""

import os
import signal
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "ui"))
from tst_atspi import wait_for, xdotool  # noqa: E402
from e2e_trackmenu import Failure, expect, shown  # noqa: E402
from e2e_streams import Program, expect_soon  # noqa: E402


def hardware_item(program):
    """The menu's "Hardware decoding" item as shown ("* " when checked)."""
    menu, item = program.player.open_menu()
    items = shown(item.get_parent())
    xdotool("key", "Escape")
    expect(program.player.closed(menu), "Esc closes the menu")
    return next((i for i in items if i.endswith("Hardware decoding")), None)


def stored(conf):
    with open(conf) as f:
        text = f.read()
    return text[text.find("[Video]"):].split("\n")[1] if "[Video]" in text else ""


def one_start(binary, video, log, checked, conf):
    start = log.tell()
    program = Program(binary, [video], log, {"ONDAVIA_DEBUG": "1"})

    def printed():
        log.flush()
        with open(log.name) as f:
            f.seek(start)
            return [line.strip() for line in f if line.startswith("ondavia: hwdec-current=")]

    expect_soon(printed, lambda p: "ondavia: hwdec-current=no" in p, "the video is decoded in software here")
    expect_soon(program.caption, lambda c: "film.mp4" in c, "and plays")
    expect_soon(lambda: hardware_item(program), lambda i: i == ("* " if checked else "") + "Hardware decoding",
                "the menu's Hardware decoding shows the choice", 5)
    program.player.choose("Hardware decoding")
    expect_soon(lambda: hardware_item(program), lambda i: i == ("" if checked else "* ") + "Hardware decoding",
                "choosing it turns it over", 5)
    expect_soon(program.time_text, lambda t: t.startswith("0:0") and "/ 0:2" in t, "the video plays on")
    program.end(signal.SIGTERM)
    expect(stored(conf) == "HardwareDecoding=" + ("Off" if checked else "On"),
           f"the choice is in the store at the end ({stored(conf)!r})")


def main():
    binary = sys.argv[1]
    folder = tempfile.mkdtemp()
    video = os.path.join(folder, "film.mp4")
    subprocess.run(["ffmpeg", "-v", "error", "-nostdin", "-f", "lavfi", "-i", "testsrc=size=320x240:rate=25",
                    "-t", "25", "-c:v", "libx264", "-pix_fmt", "yuv420p", video], check=True)
    conf = os.path.join(os.environ["XDG_CONFIG_HOME"], "Ondavia", "Ondavia.conf")
    log = open(os.path.join(folder, "program.log"), "w+")
    failed = None
    try:
        one_start(binary, video, log, True, conf)   # on by default: turned off
        one_start(binary, video, log, False, conf)  # off from the store: turned on again
    except Failure as failure:
        failed = str(failure)
    finally:
        for proc in Program.started:
            if proc.poll() is None:
                proc.kill()
                proc.wait()
    if failed:
        print("FAIL: " + failed)
        print("--- the program's output:\n" + open(log.name).read())
        return 1
    print("e2e_hwdec passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""The layering check refuses every forbidden edge, in every spelling of the include.

Each case plants one include in a copy of a real source file of the lower layer, in a copy of
src/, and expects scripts/check-layers to refuse it there, naming the file, the line and the
edge. A project header is planted as "dir/x.h", <dir/x.h> and as the relative path from the
file's folder ("../dir/x.h"); a Qt Widgets header as <QtWidgets/QWidget> and as <QWidget>.
SRC itself passes, and every edge the table forbids has a case here.

Usage: forbidden_includes.py SRC check-layers-command...
"""
import concurrent.futures
import os
import re
import shutil
import subprocess
import sys
import tempfile

# edge (layer -> what it may not use), a file of the layer, an include across the edge.
CASES = [
    ("storage -> engine",             "storage/atomicfile.cpp",                  '"engine/mediaengine.h"'),
    ("storage -> playlist",           "storage/inifile.h",                       '"playlist/playlistmodel.h"'),
    ("storage -> playlisteditor",     "storage/settingsstore.h",                 '"playlisteditor/playlisteditor.h"'),
    ("storage -> playback",           "storage/inifile.cpp",                     '"playback/transport.h"'),
    ("storage -> video",              "storage/settingsstore.cpp",               '"video/videoarea.h"'),
    ("storage -> widgets",            "storage/commitqueue.h",                   '"widgets/picturebutton.h"'),
    ("storage -> window",             "storage/settingskeys.h",                  '"window/windowplacement.h"'),
    ("storage -> input",              "storage/commitqueue.cpp",                 '"input/windowkeys.h"'),
    ("storage -> mpris",              "storage/playlistfile.h",                  '"mpris/mprisservice.h"'),
    ("storage -> screensaver",        "storage/boundedread.h",                   '"screensaver/screensaverinhibitor.h"'),
    ("storage -> instance",           "storage/playlistfile.cpp",                '"instance/singleinstance.h"'),
    ("storage -> app",                "storage/boundedread.cpp",                 '"app/playerwindow.h"'),
    ("storage -> QtWidgets",          "storage/pathlist.h",                      '<QtWidgets/QWidget>'),
    ("engine -> storage",             "engine/mediaengine.cpp",                  '"storage/settingsstore.h"'),
    ("engine -> playlist",            "engine/mpvloadhook.cpp",                  '"playlist/playlistmodel.h"'),
    ("engine -> playlisteditor",      "engine/mpvlists.h",                   '"playlisteditor/playlisteditor.h"'),
    ("engine -> playback",            "engine/mediaengine.cpp",                  '"playback/transport.h"'),
    ("engine -> video",               "engine/midi/midisynth.h",                 '"video/videoarea.h"'),
    ("engine -> widgets",             "engine/mpvengineevents.cpp",              '"widgets/picturebutton.h"'),
    ("engine -> window",              "engine/mpvlists.cpp",                 '"window/windowplacement.h"'),
    ("engine -> input",               "engine/midi/midifile.h",                  '"input/windowkeys.h"'),
    ("engine -> mpris",               "engine/midi/midisynth.cpp",               '"mpris/mprisservice.h"'),
    ("engine -> screensaver",         "engine/mpvengine.h",                      '"screensaver/screensaverinhibitor.h"'),
    ("engine -> instance",            "engine/mpvrendercontext.h",               '"instance/singleinstance.h"'),
    ("engine -> app",                 "engine/midi/midifile.cpp",                '"app/playerwindow.h"'),
    ("engine -> QtWidgets",           "engine/mediaengine.cpp",                  '<QtWidgets/QWidget>'),
    ("common -> storage",             "common/desktopentry.h.in",                '"storage/settingsstore.h"'),
    ("common -> engine",              "common/filenametext.h",                   '"engine/mediaengine.h"'),
    ("common -> playlist",            "common/playingcaption.h",                 '"playlist/playlistmodel.h"'),
    ("common -> playlisteditor",      "common/shiftstate.h",                     '"playlisteditor/playlisteditor.h"'),
    ("common -> playback",            "common/twips.h",                          '"playback/transport.h"'),
    ("common -> video",               "common/version.h.in",                     '"video/videoarea.h"'),
    ("common -> widgets",             "common/desktopentry.h.in",                '"widgets/picturebutton.h"'),
    ("common -> window",              "common/filenametext.h",                   '"window/windowplacement.h"'),
    ("common -> input",               "common/playingcaption.h",                 '"input/windowkeys.h"'),
    ("common -> mpris",               "common/shiftstate.h",                     '"mpris/mprisservice.h"'),
    ("common -> screensaver",         "common/twips.h",                          '"screensaver/screensaverinhibitor.h"'),
    ("common -> instance",            "common/version.h.in",                     '"instance/singleinstance.h"'),
    ("common -> app",                 "common/desktopentry.h.in",                '"app/playerwindow.h"'),
    ("common -> QtWidgets",           "common/filenametext.h",                   '<QtWidgets/QApplication>'),
    ("playlist -> engine",            "playlist/filetitle.cpp",                  '"engine/mediaengine.h"'),
    ("playlist -> playlisteditor",    "playlist/playlistmodel.h",                '"playlisteditor/playlisteditor.h"'),
    ("playlist -> playback",          "playlist/playlistmodel.cpp",              '"playback/transport.h"'),
    ("playlist -> video",             "playlist/playlistio.h",                   '"video/videoarea.h"'),
    ("playlist -> widgets",           "playlist/playlistio.cpp",                 '"widgets/picturebutton.h"'),
    ("playlist -> window",            "playlist/listselection.h",                '"window/windowplacement.h"'),
    ("playlist -> input",             "playlist/listselection.cpp",              '"input/windowkeys.h"'),
    ("playlist -> mpris",             "playlist/filetitle.h",                    '"mpris/mprisservice.h"'),
    ("playlist -> screensaver",       "playlist/filetitle.cpp",                  '"screensaver/screensaverinhibitor.h"'),
    ("playlist -> instance",          "playlist/playlistmodel.h",                '"instance/singleinstance.h"'),
    ("playlist -> app",               "playlist/playlistmodel.cpp",              '"app/playerwindow.h"'),
    ("playlist -> QtWidgets",         "playlist/playlistio.h",                   '<QtWidgets/QAbstractItemView>'),
    ("playlisteditor -> playback",    "playlisteditor/filedialogs.cpp",          '"playback/transport.h"'),
    ("playlisteditor -> video",       "playlisteditor/filedialogs.h",            '"video/videoarea.h"'),
    ("playlisteditor -> widgets",     "playlisteditor/playlisteditor.cpp",       '"widgets/picturebutton.h"'),
    ("playlisteditor -> window",      "playlisteditor/playlisteditor.h",         '"window/windowplacement.h"'),
    ("playlisteditor -> input",       "playlisteditor/waitcursor.cpp",           '"input/windowkeys.h"'),
    ("playlisteditor -> mpris",       "playlisteditor/waitcursor.h",             '"mpris/mprisservice.h"'),
    ("playlisteditor -> screensaver", "playlisteditor/filedialogs.cpp",          '"screensaver/screensaverinhibitor.h"'),
    ("playlisteditor -> instance",    "playlisteditor/filedialogs.h",            '"instance/singleinstance.h"'),
    ("playlisteditor -> app",         "playlisteditor/playlisteditor.cpp",       '"app/playerwindow.h"'),
    ("playback -> playlisteditor",    "playback/mutecontrol.cpp",                '"playlisteditor/playlisteditor.h"'),
    ("playback -> video",             "playback/volumecontrol.h",                '"video/videoarea.h"'),
    ("playback -> widgets",           "playback/volumecontrol.cpp",              '"widgets/picturebutton.h"'),
    ("playback -> window",            "playback/transport.h",                    '"window/windowplacement.h"'),
    ("playback -> input",             "playback/transport.cpp",                  '"input/windowkeys.h"'),
    ("playback -> mpris",             "playback/playmodes.h",                    '"mpris/mprisservice.h"'),
    ("playback -> screensaver",       "playback/playmodes.cpp",                  '"screensaver/screensaverinhibitor.h"'),
    ("playback -> instance",          "playback/mutecontrol.h",                  '"instance/singleinstance.h"'),
    ("playback -> app",               "playback/mutecontrol.cpp",                '"app/playerwindow.h"'),
    ("playback -> QtWidgets",         "playback/transport.cpp",                  '<QtWidgets/QAbstractButton>'),
    ("video -> playlist",             "video/positionslider.h",                  '"playlist/playlistmodel.h"'),
    ("video -> playlisteditor",       "video/videoarea.cpp",                     '"playlisteditor/playlisteditor.h"'),
    ("video -> playback",             "video/glvideowindow.h",                   '"playback/transport.h"'),
    ("video -> widgets",              "video/trackmenu.cpp",                     '"widgets/picturebutton.h"'),
    ("video -> window",               "video/glvideosurface.h",                  '"window/windowplacement.h"'),
    ("video -> input",                "video/swvideosurface.cpp",                '"input/windowkeys.h"'),
    ("video -> mpris",                "video/fullscreenswitch.h",                '"mpris/mprisservice.h"'),
    ("video -> screensaver",          "video/positionstrip.cpp",                 '"screensaver/screensaverinhibitor.h"'),
    ("video -> instance",             "video/videoarea.h",                       '"instance/singleinstance.h"'),
    ("video -> app",                  "video/positionslider.cpp",                '"app/playerwindow.h"'),
    ("widgets -> storage",            "widgets/aboutbox.cpp",                    '"storage/settingsstore.h"'),
    ("widgets -> playlist",           "widgets/labelmenubaraccessible.h",        '"playlist/playlistmodel.h"'),
    ("widgets -> playlisteditor",     "widgets/picturebutton.cpp",               '"playlisteditor/playlisteditor.h"'),
    ("widgets -> playback",           "widgets/uniformlistaccessible.h",         '"playback/transport.h"'),
    ("widgets -> window",             "widgets/accessiblefactory.cpp",           '"window/windowplacement.h"'),
    ("widgets -> input",              "widgets/menubarwindowaccessible.h",       '"input/windowkeys.h"'),
    ("widgets -> mpris",              "widgets/picturebuttonaccessible.cpp",     '"mpris/mprisservice.h"'),
    ("widgets -> screensaver",        "widgets/uniformlistitemaccessible.h",     '"screensaver/screensaverinhibitor.h"'),
    ("widgets -> instance",           "widgets/labelmenubar.cpp",                '"instance/singleinstance.h"'),
    ("widgets -> app",                "widgets/menulabel.h",                     '"app/playerwindow.h"'),
    ("window -> playlisteditor",      "window/alwaysontop.cpp",                  '"playlisteditor/playlisteditor.h"'),
    ("window -> playback",            "window/filesmenu.h",                      '"playback/transport.h"'),
    ("window -> input",               "window/windowplacement.cpp",              '"input/windowkeys.h"'),
    ("window -> mpris",               "window/compactview.h",                    '"mpris/mprisservice.h"'),
    ("window -> screensaver",         "window/windowcaption.cpp",                '"screensaver/screensaverinhibitor.h"'),
    ("window -> instance",            "window/zoom.h",                           '"instance/singleinstance.h"'),
    ("window -> app",                 "window/filesmenu.cpp",                    '"app/playerwindow.h"'),
    ("input -> storage",              "input/playbackkeys.cpp",                  '"storage/settingsstore.h"'),
    ("input -> playlist",             "input/playbackkeys.h",                    '"playlist/playlistmodel.h"'),
    ("input -> playlisteditor",       "input/volumeinput.cpp",                   '"playlisteditor/playlisteditor.h"'),
    ("input -> playback",             "input/volumeinput.h",                     '"playback/transport.h"'),
    ("input -> mpris",                "input/windowkeys.cpp",                    '"mpris/mprisservice.h"'),
    ("input -> screensaver",          "input/windowkeys.h",                      '"screensaver/screensaverinhibitor.h"'),
    ("input -> instance",             "input/playbackkeys.cpp",                  '"instance/singleinstance.h"'),
    ("input -> app",                  "input/playbackkeys.h",                    '"app/playerwindow.h"'),
    ("mpris -> storage",              "mpris/mpriscontrols.h",                   '"storage/settingsstore.h"'),
    ("mpris -> playlisteditor",       "mpris/playbackstate.cpp",                 '"playlisteditor/playlisteditor.h"'),
    ("mpris -> video",                "mpris/mprisroot.cpp",                     '"video/videoarea.h"'),
    ("mpris -> widgets",              "mpris/propertieschangednotifier.h",       '"widgets/picturebutton.h"'),
    ("mpris -> window",               "mpris/mprisservice.h",                    '"window/windowplacement.h"'),
    ("mpris -> input",                "mpris/mprisplayer.h",                     '"input/windowkeys.h"'),
    ("mpris -> screensaver",          "mpris/propertieschangednotifier.cpp",     '"screensaver/screensaverinhibitor.h"'),
    ("mpris -> instance",             "mpris/mprisservice.cpp",                  '"instance/singleinstance.h"'),
    ("mpris -> app",                  "mpris/mprisplayer.cpp",                   '"app/playerwindow.h"'),
    ("mpris -> QtWidgets",            "mpris/mprisroot.cpp",                     '<QtWidgets/QWidget>'),
    ("screensaver -> storage",        "screensaver/screensaverinhibitor.cpp",    '"storage/settingsstore.h"'),
    ("screensaver -> playlisteditor", "screensaver/screensaverinhibitor.h",      '"playlisteditor/playlisteditor.h"'),
    ("screensaver -> video",          "screensaver/screensaverinhibitor.cpp",    '"video/videoarea.h"'),
    ("screensaver -> widgets",        "screensaver/screensaverinhibitor.h",      '"widgets/picturebutton.h"'),
    ("screensaver -> window",         "screensaver/screensaverinhibitor.cpp",    '"window/windowplacement.h"'),
    ("screensaver -> input",          "screensaver/screensaverinhibitor.h",      '"input/windowkeys.h"'),
    ("screensaver -> mpris",          "screensaver/screensaverinhibitor.cpp",    '"mpris/mprisservice.h"'),
    ("screensaver -> instance",       "screensaver/screensaverinhibitor.h",      '"instance/singleinstance.h"'),
    ("screensaver -> app",            "screensaver/screensaverinhibitor.cpp",    '"app/playerwindow.h"'),
    ("screensaver -> QtWidgets",      "screensaver/screensaverinhibitor.h",      '<QtWidgets/QWidget>'),
    ("instance -> engine",            "instance/commandline.cpp",                '"engine/mediaengine.h"'),
    ("instance -> playlist",          "instance/terminationwatcher.h",           '"playlist/playlistmodel.h"'),
    ("instance -> playlisteditor",    "instance/terminationwatcher.cpp",         '"playlisteditor/playlisteditor.h"'),
    ("instance -> playback",          "instance/singleinstance.h",               '"playback/transport.h"'),
    ("instance -> video",             "instance/singleinstance.cpp",             '"video/videoarea.h"'),
    ("instance -> widgets",           "instance/instancehandover.h",             '"widgets/picturebutton.h"'),
    ("instance -> window",            "instance/instancehandover.cpp",           '"window/windowplacement.h"'),
    ("instance -> input",             "instance/commandline.h",                  '"input/windowkeys.h"'),
    ("instance -> mpris",             "instance/commandline.cpp",                '"mpris/mprisservice.h"'),
    ("instance -> screensaver",       "instance/terminationwatcher.h",           '"screensaver/screensaverinhibitor.h"'),
    ("instance -> app",               "instance/terminationwatcher.cpp",         '"app/playerwindow.h"'),
    ("instance -> QtWidgets",         "instance/singleinstance.h",               '<QtWidgets/QMessageBox>'),
]
QT_WIDGETS = "QtWidgets"


def spellings(file, include):
    """The ways a source file can spell one include: what the compiler finds either way."""
    name = include[1:-1]
    if include.startswith("<"):  # <QtWidgets/QWidget>: also <QWidget>
        return [include, "<" + name.split("/", 1)[1] + ">"]
    relative = os.path.relpath(name, os.path.dirname(file))
    return [include, f"<{name}>", f'"{relative}"']


def planted(text, include):
    """The text with include put after its last include (or at its top), and that line's number."""
    lines = text.splitlines(keepends=True)
    at = max((i + 1 for i, l in enumerate(lines) if l.lstrip().startswith("#include")), default=0)
    lines.insert(at, f"#include {include}\n")
    return "".join(lines), at + 1


def forbidden_edges(table_path):
    """Every edge the layering table forbids, as "layer -> other"."""
    table = {}
    for line in open(table_path, encoding="utf-8"):
        line = line.split("#", 1)[0].strip()
        if line:
            layer, _, uses = line.partition(":")
            table[layer.strip()] = set(uses.split())
    edges = set()
    for layer, uses in table.items():
        if "*" not in uses:
            edges |= {f"{layer} -> {other}" for other in [*table, QT_WIDGETS] if other != layer and other not in uses}
    return edges


def run_check(command, src, file):
    return subprocess.run([*command, src, os.path.join(src, file)], capture_output=True, text=True)


def try_cases(command, src, copy, cases):
    """Plants each case's include in every spelling in the copy copy of src; the failures."""
    shutil.copytree(src, copy, symlinks=True)
    failures = []
    for edge, file, include in cases:
        layer, target = edge.split(" -> ")
        path = os.path.join(copy, file)
        original = open(path, encoding="utf-8").read()
        for spelled in spellings(file, include):
            text, line = planted(original, spelled)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
            result = run_check(command, copy, file)
            expected = f"src/{file}:{line}: {layer} may not include {spelled} ({target})"
            if result.returncode != 1 or expected not in result.stderr:
                failures.append(f"{edge}: {spelled} in {file}: exit {result.returncode}, "
                                f"expected {expected!r}, got:\n{result.stderr}")
        with open(path, "w", encoding="utf-8") as f:
            f.write(original)
    return failures


def main():
    src, command = sys.argv[1], sys.argv[2:]
    table = command[command.index("--table") + 1]
    failures = []
    missing = forbidden_edges(table) - {edge for edge, _, _ in CASES}
    if missing:
        failures.append("edges the layering forbids with no case: " + ", ".join(sorted(missing)))
    clean = subprocess.run([*command, src], capture_output=True, text=True)
    if clean.returncode != 0:
        failures.append(f"{src} without a planted include fails:\n{clean.stderr}")
    workers = 4  # each plants in its own copy of src
    with tempfile.TemporaryDirectory() as tmp, concurrent.futures.ThreadPoolExecutor(workers) as pool:
        runs = [pool.submit(try_cases, command, src, os.path.join(tmp, str(i), "src"), CASES[i::workers])
                for i in range(workers)]
        for run in runs:
            failures += run.result()
    for failure in failures:
        print("FAIL: " + failure)
    print(f"{len(CASES)} edges tried; {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

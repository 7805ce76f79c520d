#!/usr/bin/env python3
"""The profile pop-up's rename, export and import through XTest, in English or Russian: a name
typed over profile 1's row, profile 1 exported through the desktop's file chooser after its
report rate was changed on the DPI page, then imported into profile 2. Judged by the store as
the window's talvane-cli reads it, the file's content and the profile the mouse is sent.

  profile_paths.py PROGRAM_DIR FRAMEBUFFER LANG
"""
import os
import subprocess
import sys

from window_paths import (RATE_TOP, choose_profile, cli, run, settled, shown_window, type_keys,
                          wait_for)
from xtest_click import click  # noqa: E402 (tests/support, on the path once window_paths is in)
import xvfb_screen  # noqa: E402

# The pop-up: its list from (10, 10), rows of 36; under it Import and Export side by side,
# 28 high, 7 above the pop-up's bottom, each half the width less 15.
ROW_TOP, ROW = 10, 36
# The choosers' titles in each language: the open one's, then the save one's.
CHOOSER_TITLES = {"1033": ("Import", "Export"), "1049": ("Импорт", "Экспорт")}


def open_popup(window):
    click(window.x + window.width - 110, window.y + window.height - 25)
    return shown_window("ProfileDlg")


def click_export(popup):
    _, left, top, width, height = popup
    click(left + (width // 2 + 5 + width - 10) // 2, top + height - 21)


def click_import(popup):
    _, left, top, width, height = popup
    click(left + (10 + width // 2 - 5) // 2, top + height - 21)


def chooser_window(title):
    """The desktop's file chooser of that title, once shown: its window id."""
    found = []

    def shown():
        out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % title],
                             capture_output=True, text=True).stdout.split()
        found[:] = out
        return out
    wait_for(shown, 30, "no file chooser %r opened" % title)
    return int(found[-1])


def typed(text, delay=60):
    """Text typed through XTest, each character's key (with Shift where it needs it)."""
    subprocess.run(["xdotool", "type", "--delay", str(delay), text], check=True)


def open_recent_file(title, name, framebuffer):
    """A person at the open chooser, which starts on the recently used files: the file just
    exported is its only row (36 below the chooser's top, under the list's heading),
    double-clicked once the list shows it."""
    wid = chooser_window(title)
    subprocess.run(["xdotool", "windowfocus", "--sync", str(wid)], check=True)
    geometry = subprocess.run(["xdotool", "getwindowgeometry", "--shell", str(wid)],
                              capture_output=True, text=True, check=True).stdout
    place = dict(line.split("=") for line in geometry.split())
    row = (int(place["X"]) + 200, int(place["Y"]) + 36)
    settled(lambda: xvfb_screen.digest(framebuffer, (row[0] - 40, row[1] - 10, 200, 20)), 15,
            "the chooser's list never settles")
    subprocess.run(["xdotool", "mousemove", str(row[0]), str(row[1]), "click", "--repeat", "2",
                    "--delay", "80", "1"], check=True)
    wait_for(lambda: chooser_closed(title), 15, "the chooser did not open %s" % name)


def answer_chooser(title, path, done, framebuffer):
    """A person at the chooser: gives it the keyboard (no window manager does), replaces the
    name with the whole path and presses Return, again if the chooser's completion took the
    first one, until `done()`."""
    wid = chooser_window(title)
    subprocess.run(["xdotool", "windowfocus", "--sync", str(wid)], check=True)
    subprocess.run(["xdotool", "key", "ctrl+a"], check=True)  # the name replaced whole
    # In one burst, as a person's paste: the chooser's completion, which opens once the text
    # looks like a folder, would otherwise take keys typed after it opened.
    typed(path, 0)
    for _ in range(3):
        type_keys(["Return"])
        try:
            wait_for(done, 10, "the chooser did not take %s" % path)
            return
        except SystemExit:
            continue
    wait_for(done, 10, "the chooser never took %s" % path)


def profile_names(session):
    return {p["profile"]: p["name"] for p in cli(session, "profile", "list")[0]["profiles"]}


def chooser_closed(title):
    return not subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % title],
                              capture_output=True, text=True).stdout.split()


def make_case(lang, framebuffer):
    import_title, export_title = CHOOSER_TITLES[lang]

    def rename_export_import(session, window):
        folder = os.path.join(session.home, "files")
        os.makedirs(folder)
        path = os.path.join(folder, "race.xml")

        # Profile 1's name typed over its row: a right press opens the editor.
        popup = open_popup(window)
        subprocess.run(["xdotool", "mousemove", str(popup[1] + 90), str(popup[2] + ROW_TOP + 18),
                        "click", "3"], check=True)
        subprocess.run(["xdotool", "key", "ctrl+a"], check=True)
        typed("race")
        type_keys(["Return"])
        wait_for(lambda: profile_names(session).get(1) == "race", 15,
                 "profile 1 was not renamed: %s" % profile_names(session))
        # A click on the empty strip below the tabs, away from the pop-up, closes it.
        click(window.x + 50, window.y + window.height - 120)
        wait_for(lambda: b"IsViewable" not in subprocess.run(
            ["xwininfo", "-name", "ProfileDlg"], capture_output=True).stdout, 15,
            "the pop-up stayed open")

        # 500 Hz on the DPI page, then profile 1 exported.
        window.open_tab("dpi")
        mark = session.mark()
        window.click(window.row_button(RATE_TOP, 2))
        session.wait_for_report("51 41 ff 02 ff 7d 00 f4 01 e8 03", mark)
        click_export(open_popup(window))
        answer_chooser(export_title, path, lambda: os.path.exists(path), framebuffer)
        with open(path, encoding="utf-8") as f:
            text = f.read()
        for wanted in ('<profileinfo name="race">', '<report_rate value="2"/>'):
            if wanted not in text:
                raise SystemExit("FAIL: the exported file lacks %r:\n%s" % (wanted, text))

        # Profile 2 chosen with the first click on its row after the chooser closed, then the
        # file imported into it: the mouse is sent profile 2 with the file's rate.
        wait_for(lambda: chooser_closed(export_title), 15, "the chooser stayed open")
        choose_profile(window, 2)
        session.wait_for_state("active_profile", "1")
        mark = session.mark()
        click_import(open_popup(window))
        open_recent_file(import_title, "race.xml", framebuffer)
        # The profile's first twenty bytes; its button entries are what the window's pass with
        # the mouse then holds for profile 2, which the file (without buttons) does not decide.
        want = ("52 57"     # bulk report, write profile
                " 01"       # profile 2 (0-based)
                " 21 21 21"  # each connection: rate code 2 (the file's) high, level index 1 low
                " e8 03 40 06 80 0c 88 13 e0 2e"  # the file's levels 1000 1600 3200 5000 12000
                " 00 15 08 00").split()  # unused, sensor 0x15, debounce 8, unused
        wait_for(lambda: any(r.split()[:len(want)] == want for r in session.sent_since(mark)), 30,
                 "the mouse was not sent profile 2 with the file's settings:\n%s"
                 % "\n".join(session.sent_since(mark)))
        # After the open chooser too, the first click on a row chooses it.
        wait_for(lambda: chooser_closed(import_title), 15, "the chooser stayed open")
        choose_profile(window, 3)
        session.wait_for_state("active_profile", "2")
    rename_export_import.__name__ = "rename_export_import_" + lang
    return rename_export_import


def main():
    program_dir, framebuffer, lang = sys.argv[1:4]
    run(program_dir, framebuffer, "receiver", [make_case(lang, framebuffer)], set(), lang=lang)
    print("all profile paths passed")


if __name__ == "__main__":
    main()

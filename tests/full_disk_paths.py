#!/usr/bin/env python3
"""The window with its data folder on a small disk of its own (a tmpfs; only root may mount
one, so elsewhere the cases are skipped), clicked through XTest and judged at the mouse and in
the store (run under xvfb-run with -fbdir):

  while_running  the disk fills while the window runs: each of three clicks on the polling
                 rates is answered by a message box and nothing reaches the mouse; once space
                 is freed, the next click is stored and sent without a restart.
  at_start       the window starts on a full disk: the mouse's pages wait under the message
                 (the DPI tab opens nothing); once space is freed, the tab opens and the first
                 click on a rate is stored and sent without a restart.

  full_disk_paths.py PROGRAM_DIR FRAMEBUFFER
"""
import ctypes
import os
import sqlite3
import subprocess
import sys

from window_paths import RATE_TOP, STRIP_LEFT, STRIP_TOP, TAB_PITCH, Window, answer_message_box
from program_session import (program_on_screen, shown_window, wait_for,  # noqa: E402
                             window_geometry)
import xvfb_screen  # noqa: E402
from x_map_watch import MapWatch  # noqa: E402
from xtest_click import click  # noqa: E402

# 500 Hz over the receiver, as the rate buttons send it.
RATE_500 = ("51 41"      # settings report, report rate
            " ff 02 ff"  # cable untouched, receiver code 2 (500 Hz), Bluetooth untouched
            " 7d 00"     # 125, always there
            " f4 01"     # 500
            " e8 03")    # 1000
MNT_DETACH = 2


class SmallDisk:
    """A tmpfs over the data folder, filled and freed on demand."""

    def __init__(self, folder):
        self.folder = folder
        self.filler = os.path.join(folder, "filler")
        self.mounted = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=4m", "tmpfs", folder],
                                      capture_output=True).returncode == 0

    def fill(self):
        fd = os.open(self.filler, os.O_WRONLY | os.O_CREAT | os.O_APPEND, 0o600)
        try:
            while os.write(fd, b"x" * 4096) > 0:
                pass
        except OSError:
            pass
        finally:
            os.close(fd)

    def free(self):
        os.remove(self.filler)

    def unmount(self):
        # Detached at once; the window, still running, keeps what it has open.
        libc = ctypes.CDLL(None, use_errno=True)
        libc.umount2(self.folder.encode(), MNT_DETACH)


def stored_rate(session):
    path = os.path.join(session.env["XDG_DATA_HOME"], "Talvane", "db", "Veyra_data.db")
    db = sqlite3.connect("file:%s?mode=ro" % path, uri=True, timeout=10)
    try:
        profile = db.execute("SELECT profile FROM t_profile_data WHERE status = 1").fetchone()[0]
        return db.execute("SELECT value FROM t_configdata WHERE profile = ? AND key = "
                          "'report_rate'", (profile,)).fetchone()[0]
    finally:
        db.close()


def rates_sent_since(session, mark):
    return [r for r in session.sent_since(mark) if r.startswith("51 41")]


def refused_and_then_taken(session, window, disk):
    window.open_tab("dpi")
    disk.fill()
    mark = session.mark()
    for index in (0, 1, 2):  # 125, 250, 500 Hz
        watch = MapWatch()
        try:
            window.click(window.row_button(RATE_TOP, index))
            shown_window("MessageBox")
            answer_message_box(window, 0, watch)
        finally:
            watch.close()
    if rates_sent_since(session, mark):
        raise SystemExit("FAIL: a rate refused by the store reached the mouse: %s"
                         % rates_sent_since(session, mark))
    disk.free()
    window.click(window.row_button(RATE_TOP, 2))
    session.wait_for_report(RATE_500, mark)
    wait_for(lambda: stored_rate(session) == "2", 15,
             "the store holds rate %s, not 2 (500 Hz)" % stored_rate(session))


def taken_once_freed(session, window, disk):
    # Without a store the DPI page's tab waits: no levels of 0 are shown as settings.
    title = (0, 0, 520, 44)
    home = window.looks(title)
    click(window.x + STRIP_LEFT + TAB_PITCH // 2,
          window.y + STRIP_TOP + TAB_PITCH * window.tabs.index("dpi") + TAB_PITCH // 2)
    if window.looks(title) != home:
        raise SystemExit("FAIL: the DPI page opened without a store")
    disk.free()
    window.open_tab("dpi")
    mark = session.mark()
    window.click(window.row_button(RATE_TOP, 2))
    session.wait_for_report(RATE_500, mark)
    wait_for(lambda: stored_rate(session) == "2", 15, "the store did not take 500 Hz")


def play(program_dir, framebuffer, case):
    disks = []

    def mount(env):
        disks.append(SmallDisk(env["XDG_DATA_HOME"]))
        if disks[0].mounted and case == "at_start":
            disks[0].fill()

    with program_on_screen(program_dir, "1033", before_window=mount) as session:
        disk = disks[0]
        try:
            if not disk.mounted:
                print("skipped %s: no tmpfs can be mounted here (not root)" % case)
                return
            try:
                if case == "while_running":
                    session.wait_until_synced()
                    refused_and_then_taken(session, Window(framebuffer, lighting=True), disk)
                else:
                    # The window says what it found; the mouse is read once the store is there.
                    wait_for(lambda: "set-feature" in session.log(), 30,
                             "the window never spoke to the mouse")
                    taken_once_freed(session, Window(framebuffer, lighting=True), disk)
            except SystemExit:
                shot = os.path.join(os.path.dirname(framebuffer), case + "-failed.png")
                xvfb_screen.write_png(framebuffer, shot, window_geometry()[1:])
                print("the screen is in", shot)
                raise
            print("PASS:", case)
        finally:
            if disk.mounted:
                disk.unmount()


def main():
    program_dir, framebuffer = sys.argv[1:3]
    for case in ("while_running", "at_start"):
        play(program_dir, framebuffer, case)


if __name__ == "__main__":
    main()

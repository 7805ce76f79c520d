#!/usr/bin/env python3
"""The window under a real window manager (openbox from Debian) on a virtual display (run under
xvfb-run with -fbdir), against a virtual mouse behind its receiver, driven through XTest and
judged by the X server: where windows are, their properties, which one has the keyboard.

  title_bar   a press on the title strip (three points, none a button) and a drag by (80, 60)
              (or back) moves the window by that much, and a double-click there leaves it be;
              the same drag from the DPI slider's thumb moves the thumb, not the window
  moved       the window's frame moved behind the program's back (no configure event, as a
              compositor does): the language box's list opens right under its box, and the
              factory reset's question is a dialog of the window, centred over it from its
              mapping on, with the keyboard (Tab moves its focus, Escape answers it)

  window_manager_paths.py PROGRAM_DIR FRAMEBUFFER [CASE...]
"""
import contextlib
import ctypes
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
from desktop_session import (active_window, moved_quietly, openbox, place,  # noqa: E402
                             transient_for, window_type)
from program_session import (program_on_screen, settled, shown_window, wait_for,  # noqa: E402
                             window_closed, window_geometry)
from window_paths import (FACTORY_RESET, LANGUAGE_BOX, SLIDER, THUMB_TOP, Window,  # noqa: E402
                          screen_on_failure, slider_x)
from x_map_watch import MapWatch  # noqa: E402
from xtest_click import move, type_keys  # noqa: E402
import xvfb_screen  # noqa: E402

x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
xtst = ctypes.cdll.LoadLibrary("libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p


class Pointer:
    """The pointer's button held down across steps, as a person drags."""

    def __enter__(self):
        self.display = ctypes.c_void_p(x11.XOpenDisplay(None))
        return self

    def to(self, x, y):
        xtst.XTestFakeMotionEvent(self.display, -1, x, y, 0)
        x11.XFlush(self.display)
        time.sleep(0.02)

    def button(self, down):
        xtst.XTestFakeButtonEvent(self.display, 1, 1 if down else 0, 0)
        x11.XFlush(self.display)
        time.sleep(0.1)

    def __exit__(self, *_):
        x11.XCloseDisplay(self.display)


def drag_by(start, delta, follows):
    """Presses at start, drags by delta in small steps and waits at the end until
    `follows(nudged)` holds (the window manager may take the pointer a moment after the
    press, so the pointer is nudged there until it does), then releases."""
    (x, y), (dx, dy) = start, delta
    with Pointer() as pointer:
        pointer.to(x, y)
        time.sleep(0.2)
        pointer.button(True)
        steps = max(abs(dx), abs(dy)) // 10
        for i in range(1, steps + 1):
            pointer.to(x + dx * i // steps, y + dy * i // steps)

        def settled_there():
            pointer.to(x + dx + 1, y + dy)
            pointer.to(x + dx, y + dy)
            time.sleep(0.1)
            return follows()
        try:
            wait_for(settled_there, 10, "")
            return True
        except SystemExit:
            return False
        finally:
            pointer.button(False)


def title_bar(session, window, wid):
    """Three points of the title strip: the battery gauge, the logo, the empty strip between
    the logo and the minimise button."""
    _, _, _, width, _ = window_geometry()
    # Back and forth, so that the window stays clear of the screen's edges, where the window
    # manager holds it back.
    for (px, py), (dx, dy) in [((60, 25), (80, 60)), ((width // 2, 25), (-80, -60)),
                               ((width - 160, 40), (80, 60))]:
        x0, y0 = place(wid)
        target = (x0 + dx, y0 + dy)
        if not drag_by((x0 + px, y0 + py), (dx, dy), lambda: place(wid) == target):
            raise SystemExit("FAIL: a drag from (%d, %d) of the title strip left the window at "
                             "%s, not %s" % (px, py, place(wid), target))
        # It stays where the release left it.
        if settled(lambda: place(wid), 5, "the window keeps moving") != target:
            raise SystemExit("FAIL: the window went on from %s after the release" % (target,))
    # A double-click on the strip leaves the window as it was, and no move goes on after it.
    x0, y0 = place(wid)
    size = window_geometry()[3:]
    with Pointer() as pointer:
        pointer.to(x0 + width // 2, y0 + 25)
        time.sleep(0.2)
        for down in (True, False, True, False):
            pointer.button(down)
        pointer.to(x0 + width // 2 + 60, y0 + 85)
    if settled(lambda: place(wid), 5, "the window keeps moving") != (x0, y0) or \
            window_geometry()[3:] != size:
        raise SystemExit("FAIL: a double-click on the title strip took the window from %s %s to "
                         "%s %s" % ((x0, y0), size, place(wid), window_geometry()[3:]))
    # Over a control: the DPI slider's thumb follows, the window stays.
    window.x, window.y = place(wid)
    window.open_tab("dpi")
    left, top, right, bottom = SLIDER
    thumb = window.point(left + slider_x(1600), top + THUMB_TOP)
    before_slider = window.looks(SLIDER)
    before = place(wid)
    drag_by(thumb, (80, 60), lambda: window.digest(SLIDER) != before_slider)
    if place(wid) != before:
        raise SystemExit("FAIL: a drag from the DPI slider moved the window from %s to %s"
                         % (before, place(wid)))
    if window.looks(SLIDER) == before_slider:
        raise SystemExit("FAIL: a drag from the DPI slider's thumb left the slider as it was")
    move(*window.point(1000, 560))


def moved(session, window, wid):
    with moved_quietly(wid, 110, 110):
        pops_up_in_place(session, window, wid)


def pops_up_in_place(session, window, wid):
    window.x, window.y = place(wid)
    window.open_tab("system")
    # The language box's list: its own window, right under the box.
    window.click(LANGUAGE_BOX)
    _, left, top, width, _ = shown_window("ComboWnd")
    box_left, box_bottom = window.point(LANGUAGE_BOX[0], LANGUAGE_BOX[3])
    if abs(left - box_left) > 2 or not box_bottom - 2 <= top <= box_bottom + 8:
        raise SystemExit("FAIL: the language list opened at (%d, %d), the box's bottom left "
                         "corner is at (%d, %d)" % (left, top, box_left, box_bottom))
    type_keys(["Escape"])
    wait_for(lambda: window_closed("ComboWnd"), 15, "the language list stayed open")
    # The factory reset's question.
    watch = MapWatch()
    try:
        window.click(FACTORY_RESET)
        box, left, top, width, height = shown_window("MessageBox")
        mapped = watch.mapped_place(box)
    finally:
        watch.close()
    x, y = place(wid)
    _, _, _, main_width, main_height = window_geometry()
    centre = (x + (main_width - width) // 2, y + (main_height - height) // 2)
    if (left, top) != centre or mapped not in (None, centre):
        raise SystemExit("FAIL: the question was mapped at %s and seen at %s, not centred over "
                         "the window at %s" % (mapped, (left, top), centre))
    if window_type(box) != ["_NET_WM_WINDOW_TYPE_DIALOG"]:
        raise SystemExit("FAIL: the question's window type is %s" % window_type(box))
    if transient_for(box) != wid:
        raise SystemExit("FAIL: the question is transient for %s, not the window %#x"
                         % (transient_for(box), wid))
    wait_for(lambda: active_window() == box, 15, "the question never got the keyboard")
    whole = (left, top, width, height)
    before = settled(lambda: xvfb_screen.digest(window.framebuffer, whole), 15,
                     "the question is never drawn whole")
    type_keys(["Tab"])
    wait_for(lambda: xvfb_screen.digest(window.framebuffer, whole) != before, 15,
             "Tab moved no focus in the question")
    mark = session.mark()
    type_keys(["Escape"])
    wait_for(lambda: window_closed("MessageBox"), 15, "Escape left the question open")
    if any(report.startswith("51 0b") for report in session.sent_since(mark)):
        raise SystemExit("FAIL: Escape reset the mouse")


CASES = [title_bar, moved]


def main():
    program_dir, framebuffer = sys.argv[1:3]
    chosen = set(sys.argv[3:])
    for case in CASES:
        if chosen and case.__name__ not in chosen:
            continue
        print("case", case.__name__, flush=True)
        with contextlib.ExitStack() as desktop:
            # The window manager ends after the program.
            with program_on_screen(program_dir, 1033, before_window=lambda env:
                                   desktop.enter_context(openbox(env))) as session:
                session.wait_until_synced()
                wid = shown_window("Talvane")[0]
                window = Window(framebuffer, True)
                with screen_on_failure(framebuffer, case.__name__):
                    case(session, window, wid)
        print("ok", case.__name__, flush=True)
    print("all window manager paths passed")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""The window on a small screen (run under xvfb-run with -fbdir at 1366x768 or 1024x600): it
opens scaled down to the screen's height, whole on it, in English and Russian, and every page
fits inside it: a page drawn in a frame shows the frame's right and bottom borders, and no other
page draws up to the window's right border. The factory reset's question, the profile pop-up and
the longest drop-down list (the performance page's "Sleep after", low on its page) open whole on
the screen. Each page is shot to SCREENSHOT_DIR as small-<width>x<height>-<page>-<language>.png,
each pop-up with the screen around it as small-<width>x<height>-popup-<name>-<language>.png.

  small_screen.py PROGRAM_DIR SCREENSHOT_DIR FRAMEBUFFER
"""
import os
import sys

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "support"))
import xvfb_screen  # noqa: E402
from page_tour import open_page, tour_pages  # noqa: E402
from program_session import (click, program_on_screen, settled, shown_window,  # noqa: E402
                             wait_for, window_closed, window_geometry)

# The pages drawn in a frame of their own: a caption bar on top and a border of the caption's
# colour around them, which at the design size ends one pixel inside the window's border.
FRAMED = {"dpi", "macro", "performance", "system"}
PAGE_LEFT, PAGE_TOP, BOTTOM_BAR = 100, 75, 50
# The frame's border may end this many pixels short of the page area's edge (rounding), and
# its corners are rounded over this many pixels.
SLACK, CORNER = 6, 12
# Controls that open pop-ups, in design pixels from the page origin: the system page's factory
# reset and the performance page's "Sleep after" box (1 to 30 minutes).
FACTORY_RESET = (590, 359, 790, 389)
SLEEP_AFTER = (40, 390, 180, 420)


def page_edge_problems(framebuffer, name, x, y, width, height):
    """What is cut of the page shown: a list of problems, empty when it is whole."""
    pixels, _, _, stride, step = xvfb_screen.read_screen(framebuffer)

    def at(px, py):
        i = (y + py) * stride + (x + px) * step
        return pixels[i + 2], pixels[i + 1], pixels[i]
    # The page area's last column and row: left of the window's border, above the bottom bar.
    right, bottom = width - 2, height - BOTTOM_BAR - 1
    scale = height / 780
    # Below the caption (44 high at scale 1) and clear of the rounded corners.
    rows = range(PAGE_TOP + int(44 * scale) + CORNER, bottom - CORNER)
    if name not in FRAMED:
        colours = {at(right, row) for row in rows}
        if len(colours) > 1:
            return ["the %s page draws up to the window's right border: %s" % (name, colours)]
        return []
    problems = []
    border = at(PAGE_LEFT + 10, PAGE_TOP + int(22 * scale))  # the caption's colour
    if not any(all(at(column, row) == border for row in rows)
               for column in range(right, right - SLACK, -1)):
        problems.append("the %s page's frame has no right border inside the window (%s)" % (
            name, [at(right - i, rows[len(rows) // 2]) for i in range(SLACK)]))
    columns = range(PAGE_LEFT + CORNER, right - SLACK - CORNER)
    if not any(all(at(column, row) == border for column in columns)
               for row in range(bottom, bottom - SLACK, -1)):
        problems.append("the %s page's frame has no bottom border above the bottom bar (%s)" % (
            name, [at(columns[len(columns) // 2], bottom - i) for i in range(SLACK)]))
    return problems


def page_centre(x, y, width, height, rect):
    """The screen point in the middle of a page control: the pages scale by the client height
    / 780, or less where the 1120 x 655 page would not fit between the frame's margins."""
    scale = min(height / 780, (width - PAGE_LEFT - 1) / 1120,
                (height - PAGE_TOP - BOTTOM_BAR) / 655)
    return (x + PAGE_LEFT + int((rect[0] + rect[2]) / 2 * scale),
            y + PAGE_TOP + int((rect[1] + rect[3]) / 2 * scale))


def popup_problems(framebuffer, screens, shot, title, close):
    """Waits for the pop-up window of that title, shoots the screen, checks that the pop-up is
    whole on it and closes it with `close(left, top, width, height)`."""
    _, left, top, width, height = shown_window(title)
    _, screen_w, screen_h, _, _ = xvfb_screen.read_screen(framebuffer)
    shown = (max(left, 0), max(top, 0), min(left + width, screen_w) - max(left, 0),
             min(top + height, screen_h) - max(top, 0))
    settled(lambda: xvfb_screen.digest(framebuffer, shown), 15,
            "the %s is never drawn whole" % title)
    xvfb_screen.write_png(framebuffer, os.path.join(screens, shot))
    close(left, top, width, height)
    wait_for(lambda: window_closed(title), 15, "the %s stayed open" % title)
    if left < 0 or top < 0 or left + width > screen_w or top + height > screen_h:
        return ["the %s at %d,%d %dx%d is not whole on the screen" %
                (title, left, top, width, height)]
    return []


def open_popups(framebuffer, screens, name, x, y, width, height):
    """Opens each pop-up from the system page, which is shown; returns what is off screen."""
    problems = []
    click(*page_centre(x, y, width, height, FACTORY_RESET))
    # Its Cancel: buttons 100 x 36, 40 apart about the middle, 14 above the bottom.
    problems += popup_problems(framebuffer, screens, name % "popup-question", "MessageBox",
                               lambda l, t, w, h: click(l + w // 2 + 70, t + h - 32))
    # The profile button, 200 x 26 from 20 in at the frame's bottom right; the pop-up's rows are
    # 36 high from 10 below its top: the first, the profile in use, closes it.
    click(x + width - 110, y + height - 25)
    problems += popup_problems(framebuffer, screens, name % "popup-profile", "ProfileDlg",
                               lambda l, t, w, h: click(l + 90, t + 10 + 18))
    open_page(framebuffer, x, y, width, height, "performance")
    click(*page_centre(x, y, width, height, SLEEP_AFTER))
    # Its last row closes it: the list may scroll, and the last row shown is chosen.
    problems += popup_problems(framebuffer, screens, name % "popup-combo", "ComboWnd",
                               lambda l, t, w, h: click(l + w // 2, t + h - 12))
    return problems


def main():
    program_dir, screens, framebuffer = sys.argv[1:4]
    os.makedirs(screens, exist_ok=True)
    _, screen_w, screen_h, _, _ = xvfb_screen.read_screen(framebuffer)
    problems = []
    for lang in ("1033", "1049"):
        with program_on_screen(program_dir, lang) as session:
            session.wait_until_synced()
            _, x, y, width, height = window_geometry()
            # Both screens are wider than the design's proportions: the height decides.
            if height != screen_h or width > screen_w:
                raise SystemExit("FAIL: %dx%d on a %dx%d screen, not as high as it" %
                                 (width, height, screen_w, screen_h))
            if x < 0 or y < 0 or x + width > screen_w or y + height > screen_h:
                raise SystemExit("FAIL: the window at %d,%d %dx%d is not whole on the screen" %
                                 (x, y, width, height))
            for name in tour_pages(framebuffer, x, y, width, height):
                out = "small-%dx%d-%s-%s.png" % (screen_w, screen_h, name, lang)
                xvfb_screen.write_png(framebuffer, os.path.join(screens, out),
                                      (x, y, width, height))
                problems += ["%s: %s" % (lang, problem) for problem in
                             page_edge_problems(framebuffer, name, x, y, width, height)]
            name = "small-%dx%d-%%s-%s.png" % (screen_w, screen_h, lang)
            problems += ["%s: %s" % (lang, problem) for problem in
                         open_popups(framebuffer, screens, name, x, y, width, height)]
            print("%s: %dx%d on %dx%d" % (lang, width, height, screen_w, screen_h))
    if problems:
        raise SystemExit("FAIL: " + "\n".join(problems))
    print("PASS")


if __name__ == "__main__":
    main()

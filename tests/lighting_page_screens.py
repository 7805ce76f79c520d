#!/usr/bin/env python3
"""Screenshots of the lighting page: the program with its window on a virtual display (run
under xvfb-run with -fbdir) against a virtual mouse behind its receiver, so the lighting tab
shows. The effect is chosen with talvane-cli before the window starts; the tab is opened with
a click. Without a window manager, the larger scale comes from sizing the window to the screen.

  lighting_page_screens.py PROGRAM_DIR SCREENSHOT_DIR FRAMEBUFFER [SCALE]

SCALE 1 (default): English and Russian, an effect with colour (steady) and one without
(spectrum cycle). SCALE 1.4: English, breathing, the window sized to a 1710 x 1092 screen.
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
import xvfb_screen  # noqa: E402
from program_session import (click, program_on_screen, settled, size_window,  # noqa: E402
                             wait_for, window_geometry)

LIGHTING_TAB = 4
TAB_PITCH = 56
STRIP_LEFT, STRIP_TOP = 25, 75
# The colour preview's middle in design pixels of the page, whose origin is (100, 75); the
# effects with colour start red.
PREVIEW = (80, 540)


def shoot(program_dir, screens, framebuffer, lang, mode, name, size=None, colour=False):
    def choose_effect(env):
        cli = subprocess.run([os.path.join(program_dir, "talvane-cli"), "lighting", "mode",
                              str(mode)], env=env, capture_output=True, text=True)
        if cli.returncode != 0:
            raise SystemExit("FAIL: talvane-cli: " + cli.stdout + cli.stderr)

    with program_on_screen(program_dir, lang, choose_effect) as session:
        session.wait_until_synced()
        if size:
            size_window(window_geometry()[0], *size)
        _, x, y, width, height = window_geometry()

        def page():  # right of the tab strip, where the pointer does not go
            return xvfb_screen.digest(framebuffer, (x + 100, y + 75, width - 100, height - 125))
        before = settled(page, 30, "the window is never drawn whole")
        # The tab strip keeps its pixel size at any scale.
        click(x + STRIP_LEFT + TAB_PITCH // 2,
              y + STRIP_TOP + TAB_PITCH * LIGHTING_TAB + TAB_PITCH // 2)
        wait_for(lambda: page() != before, 15, "the lighting tab opened nothing")
        settled(page, 30, "the lighting page is never drawn whole")
        out = os.path.join(screens, name)
        xvfb_screen.write_png(framebuffer, out, (x, y, width, height))
        print("wrote", out)
        # The page the click opened shows the stored colour, or no preview at all.
        scale = height / 780
        seen = xvfb_screen.pixel(framebuffer, x + 100 + int(PREVIEW[0] * scale),
                                 y + 75 + int(PREVIEW[1] * scale))
        red = seen[0] > 240 and seen[1] < 16 and seen[2] < 16
        if red != colour:
            raise SystemExit("FAIL: %s: the preview's place shows %s" % (name, seen))


def main():
    program_dir, screens, framebuffer = sys.argv[1:4]
    scale = sys.argv[4] if len(sys.argv) > 4 else "1"
    os.makedirs(screens, exist_ok=True)
    if scale == "1.4":
        shoot(program_dir, screens, framebuffer, 1033, 2, "lighting-1033-breathing-1.4.png",
              (1710, 1092), True)
        return
    for lang in (1033, 1049):
        shoot(program_dir, screens, framebuffer, lang, 1, "lighting-%d-steady.png" % lang,
              colour=True)
        shoot(program_dir, screens, framebuffer, lang, 3, "lighting-%d-spectrum.png" % lang)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Screenshots of the window without its store: the program on a virtual display (run under
xvfb-run with -fbdir) over a database that is junk. Its message rectangle must say so, with
the file's path, in the window's language.

  store_failure_screens.py PROGRAM_DIR SCREENSHOT_DIR FRAMEBUFFER LANGUAGE

The picture goes to SCREENSHOT_DIR as store-failure-<language>.png.
"""
import os
import sys

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "support"))
import xvfb_screen  # noqa: E402
from program_session import program_on_screen, settled, wait_for, window_geometry  # noqa: E402

# The message rectangle's fill, a little inside its top-left corner at scale 1.
MESSAGE_FILL = (0x14, 0x14, 0x14)
MESSAGE_CORNER = (435 + 6, 200 + 6)


def junk_store(env):
    folder = os.path.join(env["XDG_DATA_HOME"], "Talvane", "db")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "Veyra_data.db"), "wb") as db:
        db.write(b"\x5a" * 8192)


def main():
    program_dir, screens, framebuffer, lang = sys.argv[1:5]
    os.makedirs(screens, exist_ok=True)
    with program_on_screen(program_dir, lang, before_window=junk_store):
        out = os.path.join(screens, "store-failure-%s.png" % lang)

        def message_shown():
            # The window is centred once it is mapped: where it is now.
            _, x, y, _, _ = window_geometry()
            return xvfb_screen.pixel(framebuffer, x + MESSAGE_CORNER[0],
                                     y + MESSAGE_CORNER[1]) == MESSAGE_FILL

        try:
            wait_for(message_shown, 30, "the window shows no message over a store that is junk")
            _, x, y, width, height = window_geometry()
            settled(lambda: xvfb_screen.digest(framebuffer, (x, y, width, height)), 15,
                    "the message's text is never drawn whole")
        finally:
            _, x, y, width, height = window_geometry()
            xvfb_screen.write_png(framebuffer, out, (x, y, width, height))
            print("wrote", out)


if __name__ == "__main__":
    main()

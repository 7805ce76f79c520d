#!/usr/bin/env python3
"""Each secondary dialog opened by talvane-dialogs-demo on a virtual display (run under
xvfb-run with -fbdir), in English and Russian: the dialog must appear, be drawn (more than a
plain fill), and close when asked, with the demo ending with 0 and no sanitizer report.
Screenshots go to SCREENSHOT_DIR as dialog-<name>-<language>.png.

  dialogs_demo_screens.py PROGRAM_DIR SCREENSHOT_DIR FRAMEBUFFER
"""
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
import xvfb_screen  # noqa: E402
from program_session import (SANITIZER_REPORT, close_window, settled,  # noqa: E402
                             wait_for)

# What --open takes, and the title of the window it opens.
DIALOGS = [("message0", "MessageBox"), ("message4", "MessageBox"), ("wait", "WaitDlg"),
           ("about", "About Window"), ("profile", "ProfileDlg")]


def shown(title):
    """The id and screen rectangle of the viewable window of that title, or None."""
    out = subprocess.run(["xwininfo", "-name", title], capture_output=True, text=True).stdout
    if "IsViewable" not in out:
        return None
    wid = int(re.search(r"Window id: (0x[0-9a-f]+)", out).group(1), 16)
    value = [int(re.search(k + r":\s+(-?\d+)", out).group(1))
             for k in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height")]
    return wid, tuple(value)


def colours(framebuffer, rect):
    pixels, _, _, stride, step = xvfb_screen.read_screen(framebuffer)
    left, top, width, height = rect
    seen = set()
    for y in range(top, top + height, 2):
        row = pixels[y * stride + step * left:y * stride + step * (left + width)]
        seen.update(row[i:i + 3] for i in range(0, len(row), step * 2))
    return len(seen)


def open_dialog(program_dir, screens, framebuffer, dialog, title, lang):
    with tempfile.TemporaryDirectory() as home:
        env = dict(os.environ, TMPDIR=home)
        with open(os.path.join(home, "stderr"), "wb") as errors:
            demo = subprocess.Popen([os.path.join(program_dir, "talvane-dialogs-demo"), "--open",
                                     dialog, "--lang", str(lang)], env=env,
                                    stdout=subprocess.PIPE, stderr=errors, text=True)
        try:
            wait_for(lambda: shown(title) is not None, 30, "%s: no window %r" % (dialog, title))
            # Drawn where it ends up (a window may be placed after it appears): more than a
            # plain fill. The busy indicator never stands still; the others settle.
            wait_for(lambda: colours(framebuffer, shown(title)[1]) >= 8, 30,
                     "%s in %d shows a plain fill" % (dialog, lang))
            if dialog != "wait":
                settled(lambda: (shown(title), xvfb_screen.digest(framebuffer, shown(title)[1])),
                        30, "%s: never drawn whole" % dialog)
            wid, rect = shown(title)
            out = os.path.join(screens, "dialog-%s-%d.png" % (dialog, lang))
            xvfb_screen.write_png(framebuffer, out, rect)
            print("wrote", out, flush=True)
            close_window(wid)
            output = demo.communicate(timeout=60)[0]
        finally:
            if demo.poll() is None:
                demo.kill()
                demo.wait()
        with open(os.path.join(home, "stderr"), errors="replace") as f:
            errors = f.read()
        if SANITIZER_REPORT.search(errors):
            raise SystemExit("FAIL: %s: a sanitizer report:\n%s" % (dialog, errors[-6000:]))
        if demo.returncode != 0 or "result " not in output:
            raise SystemExit("FAIL: %s ended with %s:\n%s%s"
                             % (dialog, demo.returncode, output, errors[-3000:]))


def main():
    program_dir, screens, framebuffer = sys.argv[1:4]
    os.makedirs(screens, exist_ok=True)
    for lang in (1033, 1049):
        for dialog, title in DIALOGS:
            open_dialog(program_dir, screens, framebuffer, dialog, title, lang)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""The lighting page's brightness and speed dragged through XTest over the receiver, judged at
the mouse: each slider's report, written out from the protocol's tables, sent twice as the mouse
wants it, and the mouse's memory of the effect afterwards. The window shows the mouse's own
effect at first, steady (mode 1), which has brightness only.

  lighting_paths.py PROGRAM_DIR FRAMEBUFFER [CASE...]
"""
from window_paths import EFFECT_BOX, EFFECTS, combo_row, drag, page_main, wait_for

# The page's design geometry: the brightness slider (180, 206)-(460, 236), the speed slider
# (180, 256)-(460, 286); both run 0 to 255 from left to right, and a press moves the thumb to it.
BRIGHTNESS = (180, 206, 460, 236)
SPEED = (180, 256, 460, 286)


def dragged_past(window, slider, x):
    """A drag from the slider's middle to design x on the slider's line, beyond its end."""
    middle = (slider[1] + slider[3]) // 2
    drag([window.point((slider[0] + slider[2]) // 2, middle), window.point(x, middle)])


def sent_twice(session, expected, mark):
    """Waits until the report (the rest of it zeros) was sent at least twice since the mark."""
    want = expected.split()

    def count():
        return sum(1 for r in session.sent_since(mark) if r.split()[:len(want)] == want
                   and all(b == "00" for b in r.split()[len(want):]))
    wait_for(lambda: count() >= 2, 30, "%s was not sent twice; after the mark the mouse got:\n%s"
             % (expected, "\n".join(session.sent_since(mark))))


def light_field(session, mode, field):
    """One of brightness (0), speed (1) of an effect as the mouse's memory holds it."""
    return session.state().get("light.%d" % mode, "").split(",")[field]


def brightness(session, window):
    """The brightness slider dragged past its left end: 0."""
    window.open_tab("lighting")
    mark = session.mark()
    dragged_past(window, BRIGHTNESS, 20)
    sent_twice(session,
               "51 23"  # settings report, lighting brightness
               " 01"    # always 1
               " 01"    # mode 1, the mouse's own effect, which the window took
               " 00",   # brightness 0, the slider's left end
               mark)
    wait_for(lambda: light_field(session, 1, 0) == "0", 15, "the mouse's brightness is not 0")


def speed(session, window):
    """Breathing (mode 2) chosen, then its speed slider dragged past its right end: 255."""
    window.open_tab("lighting")
    window.click(EFFECT_BOX)
    combo_row(2, EFFECTS)
    session.wait_for_state("light_mode", "2")
    mark = session.mark()
    dragged_past(window, SPEED, 520)
    sent_twice(session,
               "51 27"  # settings report, lighting speed
               " 01"    # always 1
               " 02"    # mode 2, breathing
               " ff",   # speed 255, the slider's right end
               mark)
    wait_for(lambda: light_field(session, 2, 1) == "255", 15, "the mouse's speed is not 255")


CASES = [brightness, speed]


if __name__ == "__main__":
    page_main(CASES, "lighting")

#!/usr/bin/env python3
"""What the desktop is told, heard by a notification server of the test's own on a private
session bus, with the program started against a virtual mouse on each link (run under
xvfb-run, with the distribution's Python for GLib's bindings):

  receiver   found at 85 %: nothing; 64, 14: one warning; 13: none; 4: one; 64 (no charging
             report) then 14: one again; unplugged: "Mouse disconnected"; plugged: "Mouse
             connected"
  cable      found at 85 %: nothing; 4 % on the cable: nothing; unplugged: "Mouse disconnected"
  bluetooth  found at 85 %: nothing; 14: one warning; unplugged: "Mouse disconnected"

Each step waits for the next notification, so that what came before it is known whole.

  desktop_notifications.py PROGRAM_DIR
"""
import os
import subprocess
import sys

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "support"))
from notification_server import NotificationServer  # noqa: E402
from program_session import program_on_screen, wait_for  # noqa: E402

LOW = "Battery low"
CONNECTED = ("Mouse connected", "Veyra — %s")
DISCONNECTED = ("Mouse disconnected", "Veyra")


def low(level):
    return (LOW, "The battery of Veyra is at %d %%. Connect the cable to charge it."
            % level)


class Desktop:
    """A private session bus with the notification server on it."""

    def __init__(self):
        out = subprocess.run(["dbus-daemon", "--session", "--fork", "--print-address=1",
                              "--print-pid=1"], capture_output=True, text=True,
                             check=True).stdout.split()
        self.address, self.pid = out[0], int(out[1])
        self.server = NotificationServer(self.address)

    def expect(self, wanted, step):
        """Waits for the notifications to be `wanted` (all so far, in order)."""
        wait_for(lambda: len(self.server.received()) >= len(wanted), 30,
                 "%s: the desktop was told %r, waiting for %r"
                 % (step, self.server.received(), wanted))
        if self.server.received() != wanted:
            raise SystemExit("FAIL: %s: the desktop was told %r, not %r"
                             % (step, self.server.received(), wanted))

    def end(self):
        self.server.stop()
        os.kill(self.pid, 15)


def play(program_dir, link, story):
    desktop = Desktop()
    try:
        more_env = {"DBUS_SESSION_BUS_ADDRESS": desktop.address}
        mouse_args = []
        if link == "bluetooth":
            mouse_args = ["--bluez-bus", desktop.address]
            more_env["TALVANE_BLUEZ_BUS"] = desktop.address
        with program_on_screen(program_dir, "1033", mode=link, more_env=more_env,
                               mouse_args=mouse_args) as session:
            story(session, desktop)
    finally:
        desktop.end()
    print("PASS:", link)


def battery(session, level):
    """The mouse's battery changes; returns once the mouse has reported it."""
    mark = session.mark()
    session.say("battery %d" % level)
    if session.mode != "bluetooth":
        # The state report: 54 e2, then the level among its bytes.
        session.wait_for_log("input 54 e2", mark)


def receiver(session, desktop):
    session.wait_until_synced()
    told = []
    for level in (64, 14):
        battery(session, level)
    told.append(low(14))
    desktop.expect(told, "85 % at start, then 64 and 14")
    for level in (13, 4):
        battery(session, level)
    told.append(low(4))
    desktop.expect(told, "13, then 4")
    for level in (64, 14):
        battery(session, level)
    told.append(low(14))
    desktop.expect(told, "64 without a charging report, then 14")
    session.say("unplug")
    told.append(DISCONNECTED)
    desktop.expect(told, "unplugged")
    session.say("plug")
    told.append((CONNECTED[0], CONNECTED[1] % "Wireless"))
    desktop.expect(told, "plugged in again")


def cable(session, desktop):
    session.wait_until_synced()
    battery(session, 4)
    session.say("unplug")
    desktop.expect([DISCONNECTED], "85 % at start, 4 % on the cable, then unplugged")


def bluetooth(session, desktop):
    battery(session, 14)
    desktop.expect([low(14)], "85 % at start, then 14")
    session.say("unplug")
    desktop.expect([low(14), DISCONNECTED], "unplugged")


def main():
    program_dir = sys.argv[1]
    for link, story in (("receiver", receiver), ("cable", cable), ("bluetooth", bluetooth)):
        play(program_dir, link, story)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Profiles that follow the application in front, under a real window manager (openbox) with
X programs of their own classes: GTK windows named game_a (two of one process) and game_b, a
zenity dialog, and an xmessage named game_a, which tells no process id and so matches no rule.
The rules are set through talvane-cli, which the running window runs; the windows are activated through the window manager (_NET_ACTIVE_WINDOW's request, as a taskbar
asks), and each case is judged by the profile the virtual mouse is written (its report log and
its state) and the store's active profile as talvane-cli reads it.

  auto_profile_paths.py PROGRAM_DIR
"""
import json
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
from program_session import program_on_screen, wait_for  # noqa: E402

MODEL_FILE = "config/Talvane/Veyra.applications"


def switch_report(profile):
    """The report that makes a profile the mouse's: the profile written whole, whose first
    bytes say which."""
    return ["52",                     # bulk report
            "57",                     # write profile: the mouse makes it the active one
            "%02x" % (profile - 1)]   # the profile, counted from 0


def switches_since(session, mark):
    """The profiles the mouse was switched to since the mark, in order."""
    return [int(r.split()[2], 16) + 1 for r in session.sent_since(mark)
            if r.split()[:2] == ["52", "57"]]


def wait_for_switch(session, mark, profile):
    want = switch_report(profile)
    wait_for(lambda: any(r.split()[:3] == want for r in session.sent_since(mark)), 30,
             "the mouse was never switched to profile %d; it got %s"
             % (profile, switches_since(session, mark)))
    session.wait_for_state("active_profile", str(profile - 1))


def run_cli(session, *words):
    done = subprocess.run([os.path.join(session.program_dir, "talvane-cli")] + list(words),
                          env=session.env, capture_output=True, text=True, timeout=60)
    return done.returncode, done.stdout, done.stderr


def cli(session, *words):
    code, out, err = run_cli(session, *words)
    if code != 0:
        raise SystemExit("FAIL: talvane-cli %s ended with %d: %s" % (" ".join(words), code, err))
    return out


def store_profile(session):
    return json.loads(cli(session, "--json", "profile"))["active"]


def expect_store_profile(session, profile):
    wait_for(lambda: store_profile(session) == profile, 30,
             "the store's active profile stayed %d, not %d" % (store_profile(session), profile))


class Desktop:
    """openbox and the programs whose windows are activated, all ended afterwards."""

    def __init__(self, env):
        self.env = env
        self.processes = []

    def start(self, *command):
        self.processes.append(subprocess.Popen(list(command), env=self.env,
                                               stdout=subprocess.DEVNULL,
                                               stderr=subprocess.DEVNULL))

    def window_manager(self):
        self.start("openbox", "--sm-disable")
        wait_for(lambda: b"window id" in subprocess.run(
            ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], capture_output=True).stdout,
            30, "openbox never managed the screen")

    def window(self, instance, *command, count=1):
        """Starts the program; its new windows of that instance name, once mapped."""
        before = self.windows(instance)
        self.start(*command)
        found = []

        def mapped():
            found[:] = [w for w in self.windows(instance) if w not in before]
            return len(found) >= count
        wait_for(mapped, 30, "no window of %s was mapped" % instance)
        return found if count > 1 else found[0]

    @staticmethod
    def windows(instance):
        return subprocess.run(["xdotool", "search", "--onlyvisible", "--classname",
                               "^%s$" % instance], capture_output=True, text=True).stdout.split()

    @staticmethod
    def activate(*windows, sync=True):
        """The window manager is asked to activate each in turn, as a taskbar does; with sync,
        each is the active window before the next is asked for."""
        for wid in windows:
            subprocess.run(["xdotool", "windowactivate"] + (["--sync"] if sync else []) + [wid],
                           check=True, timeout=30)
            if sync and Desktop.active() != int(wid):
                raise SystemExit("FAIL: window %s was not activated" % wid)

    @staticmethod
    def active():
        out = subprocess.run(["xprop", "-root", "_NET_ACTIVE_WINDOW"], capture_output=True,
                             text=True).stdout
        return int(out.rsplit("#", 1)[1].split(",")[0], 16)

    def end(self):
        for process in reversed(self.processes):
            process.terminate()
            process.wait(timeout=10)


def damaged_file(env):
    path = os.path.join(os.path.dirname(env["XDG_CONFIG_HOME"]), MODEL_FILE)
    with open(path, "w") as f:
        f.write("on yes\nother keep\nrule 7 game\n")


def main():
    program_dir = sys.argv[1]
    with program_on_screen(program_dir, "1033", damaged_file, mode="cable") as session:
        session.wait_until_synced()
        desktop = Desktop(session.env)
        try:
            run(session, desktop)
        finally:
            desktop.end()
    print("PASS")


def run(session, desktop):
    home = session.home
    # The damaged file was set aside, said, and the switch is off.
    with open(os.path.join(home, MODEL_FILE + ".damaged")) as f:
        if "rule 7 game" not in f.read():
            raise SystemExit("FAIL: the damaged rules file was not kept aside")
    with open(session.stderr_path) as f:
        if "set aside as" not in f.read():
            raise SystemExit("FAIL: the damaged rules file was set aside without a word")
    expect_lines(cli(session, "profile", "auto"),
                 ["Switch profiles with the application in front: off",
                  "Any other application keeps the current profile"])

    desktop.window_manager()
    talvane = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Talvane$"],
                             capture_output=True, text=True).stdout.split()[0]
    gtk = os.path.join(os.path.dirname(os.path.abspath(__file__)), "support",
                       "named_gtk_windows.py")
    game_a, game_a2 = desktop.window("game_a", sys.executable, gtk, "game_a", "2", count=2)
    game_b = desktop.window("game_b", sys.executable, gtk, "game_b")
    dialog = desktop.window("zenity", "zenity", "--info", "--text", "A dialog")
    no_pid = desktop.window("game_a", "xmessage", "-name", "game_a", "No process id")

    # The rule names the instance in another case; zenity is the executable's and class's name.
    cli(session, "profile", "auto", "add", "GAME_A", "3")
    cli(session, "profile", "auto", "add", "zenity", "2")
    cli(session, "profile", "auto", "on")

    mark = session.mark()
    desktop.activate(game_a)
    wait_for_switch(session, mark, 3)
    expect_store_profile(session, 3)
    desktop.activate(dialog)
    wait_for_switch(session, mark, 2)
    expect_store_profile(session, 2)

    # Any other application keeps the profile, and so does a window without a process id, whose
    # name alone would have matched: only game_a's switch follows them.
    mark = session.mark()
    desktop.activate(game_b, no_pid, dialog, game_a)
    wait_for_switch(session, mark, 3)
    expect_switches(session, mark, [3])

    # A choice by hand holds while the same application stays in front, also in another of its
    # windows; the next application in front switches again.
    mark = session.mark()
    cli(session, "profile", "switch", "1")
    desktop.activate(game_a2, game_b, dialog)
    wait_for_switch(session, mark, 2)
    expect_switches(session, mark, [1, 2])

    # Talvane's own window in front switches nothing, even where any other application would.
    cli(session, "profile", "auto", "default", "5")
    mark = session.mark()
    desktop.activate(talvane, game_a)
    wait_for_switch(session, mark, 3)
    expect_switches(session, mark, [3])
    mark = session.mark()
    desktop.activate(game_b)
    wait_for_switch(session, mark, 5)

    # A burst of changes ends with the last application's profile.
    mark = session.mark()
    desktop.activate(game_a, dialog, game_b, game_a, dialog, sync=False)
    wait_for(lambda: switches_since(session, mark)[-1:] == [2], 30,
             "after the burst the mouse got %s, not profile 2 last"
             % switches_since(session, mark))
    session.wait_for_state("active_profile", "1")
    expect_store_profile(session, 2)

    # A mouse that is away gets the profile due when it comes back.
    mark = session.mark()
    session.say("unplug cable")
    wait_for(lambda: "no Talvane Veyra was found" in run_cli(session, "info")[2], 30,
             "the window never saw the mouse go")
    desktop.activate(game_a)
    expect_store_profile(session, 3)
    session.say("plug cable")
    wait_for_switch(session, mark, 3)
    expect_store_profile(session, 3)

    # Off: nothing follows the application in front.
    cli(session, "profile", "auto", "off")
    mark = session.mark()
    desktop.activate(dialog, game_b)
    cli(session, "profile", "switch", "4")
    wait_for_switch(session, mark, 4)
    expect_switches(session, mark, [4])


def expect_switches(session, mark, profiles):
    if switches_since(session, mark) != profiles:
        raise SystemExit("FAIL: the mouse was switched to %s, not %s"
                         % (switches_since(session, mark), profiles))


def expect_lines(text, lines):
    if text.splitlines() != lines:
        raise SystemExit("FAIL: talvane-cli said\n%s\nnot\n%s" % (text, "\n".join(lines)))


if __name__ == "__main__":
    main()

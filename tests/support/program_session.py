"""What the scripts that run the whole program on a virtual X display share: the folders and
variables of a user of its own, the program with its window and a virtual mouse, the window's
place on the screen, the mouse's report log and state, and a left click through XTest.

The program's standard error is kept: a sanitizer report in it, or an exit code other than 0
after --quit, fails the script."""
import contextlib
import ctypes
import os
import re
import subprocess
import tempfile
import time

from xtest_click import click  # noqa: F401


def environment(home):
    """The program's environment with its settings, data, runtime and virtual mouse folders in
    `home`, which are created."""
    env = dict(os.environ)
    for name in ("config", "data", "runtime", "mouse"):
        os.makedirs(os.path.join(home, name), mode=0o700, exist_ok=True)
    env.update(XDG_CONFIG_HOME=os.path.join(home, "config"),
               XDG_DATA_HOME=os.path.join(home, "data"),
               XDG_RUNTIME_DIR=os.path.join(home, "runtime"),
               TALVANE_VIRTUAL_HID_DIR=os.path.join(home, "mouse"))
    return env


def wait_for(condition, seconds, what):
    began = time.monotonic()
    while time.monotonic() - began < seconds:
        if condition():
            return
        time.sleep(0.1)
    raise SystemExit("FAIL: " + what)


def settled(read, seconds, what):
    """Waits until `read()` gives the same value twice in a row, a third of a second apart (a
    page drawn whole, a window at its new size); returns that value."""
    last = [read()]

    def same():
        time.sleep(0.3)
        now = read()
        if now == last[0]:
            return True
        last[0] = now
        return False
    wait_for(same, seconds, what)
    return last[0]


def x11():
    lib = ctypes.cdll.LoadLibrary("libX11.so.6")
    lib.XOpenDisplay.restype = ctypes.c_void_p
    lib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    return lib, ctypes.c_void_p(lib.XOpenDisplay(None))


def window_geometry():
    """The main window's id and its client rectangle on the screen."""
    out = subprocess.run(["xwininfo", "-name", "Talvane"], capture_output=True, text=True).stdout
    wid = int(re.search(r"Window id: (0x[0-9a-f]+)", out).group(1), 16)
    value = {k: int(re.search(k + r":\s+(-?\d+)", out).group(1))
             for k in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height")}
    return (wid, value["Absolute upper-left X"], value["Absolute upper-left Y"], value["Width"],
            value["Height"])


def shown_window(title):
    """Waits for the viewable window of that title; returns its id and its screen rectangle as
    first seen, which is where a person would click."""
    seen = []

    def viewable():
        out = subprocess.run(["xwininfo", "-name", title], capture_output=True, text=True).stdout
        if "IsViewable" in out:
            seen.append(out)
        return seen
    wait_for(viewable, 15, "no window %r opened" % title)
    values = {}
    for line in seen[0].splitlines():
        key, _, value = line.strip().partition(":")
        values[key] = value.strip()
    wid = int(re.search(r"Window id: (0x[0-9a-f]+)", seen[0]).group(1), 16)
    return (wid,) + tuple(int(values[k]) for k in ("Absolute upper-left X",
                                                   "Absolute upper-left Y", "Width", "Height"))


def window_closed(title):
    return b"IsViewable" not in subprocess.run(["xwininfo", "-name", title],
                                               capture_output=True).stdout


def size_window(wid, width, height):
    """Moves the window to the screen's corner at the size given, and waits until it is there."""
    lib, display = x11()
    lib.XMoveResizeWindow(display, ctypes.c_ulong(wid), 0, 0, width, height)
    lib.XFlush(display)
    lib.XCloseDisplay(display)
    wait_for(lambda: window_geometry()[3:] == (width, height), 30,
             "the window did not take the size %dx%d" % (width, height))


# What AddressSanitizer, LeakSanitizer, UndefinedBehaviorSanitizer and ThreadSanitizer print.
SANITIZER_REPORT = re.compile(r"ERROR: (Address|Leak)Sanitizer|runtime error:|"
                              r"WARNING: ThreadSanitizer|SUMMARY: \w+Sanitizer")


class Session:
    """The window and its virtual mouse, as a person and the mouse see them."""

    def __init__(self, home, env, mouse, mode):
        self.home = home
        self.mode = mode
        self.env = env
        self.mouse = mouse
        self.mouse_dir = env["TALVANE_VIRTUAL_HID_DIR"]
        self.log_path = os.path.join(self.mouse_dir, "virtual-mouse.log")
        self.state_path = os.path.join(self.mouse_dir, "virtual-mouse.state")
        self.stderr_path = os.path.join(home, "talvane.stderr")

    def say(self, command):
        """A command on the virtual mouse's standard input (dpi-button, mode cable, ...)."""
        self.mouse.stdin.write((command + "\n").encode())
        self.mouse.stdin.flush()

    def log(self):
        try:
            with open(self.log_path) as f:
                return f.read()
        except FileNotFoundError:
            return ""

    def mark(self):
        """A place in the report log: what comes after it is what was sent since."""
        return len(self.log())

    def sent_since(self, mark):
        """The reports the program set on the mouse since the mark, as hexadecimal text."""
        return [line.split(" set-feature ", 1)[1] for line in self.log()[mark:].splitlines()
                if " > " in " " + line and " set-feature " in line]

    def wait_for_report(self, expected, mark, seconds=30):
        """Waits until the program set a report whose bytes are `expected` (hexadecimal text,
        the rest of the report all zeros) after the mark; returns its place in the log."""
        want = expected.split()

        def found():
            for report in self.sent_since(mark):
                got = report.split()
                if got[:len(want)] == want and all(b == "00" for b in got[len(want):]):
                    return True
            return False
        wait_for(found, seconds, "the mouse never got %s; after the mark it got:\n%s"
                 % (expected, "\n".join(self.sent_since(mark))))
        return self.mark()

    def wait_for_log(self, text, mark, seconds=30):
        wait_for(lambda: text in self.log()[mark:], seconds,
                 "the mouse's log never showed %r" % text)
        return self.mark()

    def wait_until_synced(self):
        """Waits for the window's first pass with the mouse, whose last step reads the firmware
        versions: the receiver's and, behind a receiver, the mouse's (0x51 0x04 0xAA)."""
        self.wait_for_log("set-feature 51 04 aa" if self.mode == "receiver" else
                          "set-feature 51 04 00", 0, 60)

    def state(self):
        """The mouse's onboard memory as its state file holds it: key to value text."""
        values = {}
        try:
            with open(self.state_path) as f:
                for line in f:
                    key, _, value = line.rstrip("\n").partition("=")
                    values[key] = value
        except FileNotFoundError:
            pass
        return values

    def wait_for_state(self, key, value, seconds=30):
        wait_for(lambda: self.state().get(key) == value, seconds,
                 "the mouse's %s stayed %r, not %r" % (key, self.state().get(key), value))


def quit_window(program_dir, env, window):
    """Asks the running window to quit (talvane --quit) and waits for it to end; killed if it
    does not."""
    subprocess.run([os.path.join(program_dir, "talvane"), "--quit"], env=env,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        window.wait(timeout=30)
    except subprocess.TimeoutExpired:
        window.kill()
        window.wait()


def check_program_end(window, stderr_path):
    """Fails unless the window ended with 0 and printed no sanitizer report."""
    with open(stderr_path, errors="replace") as f:
        errors = f.read()
    if SANITIZER_REPORT.search(errors):
        raise SystemExit("FAIL: a sanitizer report from talvane:\n" + errors[-6000:])
    if window.returncode != 0:
        raise SystemExit("FAIL: talvane ended with %s after --quit:\n%s"
                         % (window.returncode, errors[-3000:]))


@contextlib.contextmanager
def program_on_screen(program_dir, lang, before_window=None, mode="receiver", more_env=None,
                      mouse_args=(), args=()):
    """The window in `lang` against a virtual mouse (behind its receiver unless `mode` says
    otherwise, with `mouse_args` added), with a user of its own and `more_env` in its
    environment; `before_window(env)` runs once the mouse is there. Yields the `Session` once a
    window named Talvane exists (also hidden: `args` may hold -hide); the window is asked to
    quit and the mouse ended afterwards."""
    with tempfile.TemporaryDirectory() as home:
        env = environment(home)
        env.update(more_env or {})
        os.makedirs(os.path.join(home, "config/Talvane"), exist_ok=True)
        with open(os.path.join(home, "config/Talvane/settings.ini"), "w") as f:
            f.write("[Talvane]\nLCID=%s\nDeviceType=101\n" % lang)
        mouse = subprocess.Popen(
            [os.path.join(program_dir, "talvane-virtual-mouse"), "--dir",
             env["TALVANE_VIRTUAL_HID_DIR"], "--mode", mode] + list(mouse_args),
            env=env, stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        session = Session(home, env, mouse, mode)
        session.program_dir = program_dir
        window = None
        ended = False
        try:
            wait_for(lambda: os.path.exists(os.path.join(env["TALVANE_VIRTUAL_HID_DIR"],
                                                         "virtual-mouse.ready")),
                     30, "no virtual mouse")
            if before_window:
                before_window(env)
            with open(session.stderr_path, "wb") as errors:
                window = subprocess.Popen([os.path.join(program_dir, "talvane")] + list(args),
                                          env=env,
                                          stdout=subprocess.DEVNULL, stderr=errors)
            session.pid = window.pid
            wait_for(lambda: subprocess.run(["xwininfo", "-name", "Talvane"],
                                            capture_output=True).returncode == 0, 30,
                     "no window named Talvane")
            yield session
            ended = True
        finally:
            if window:
                quit_window(program_dir, env, window)
            mouse.stdin.close()
            try:
                mouse.wait(timeout=10)
            except subprocess.TimeoutExpired:
                mouse.kill()
            if window and ended:
                check_program_end(window, session.stderr_path)


def close_window(wid):
    """Asks a window to close as a window manager's close button does (WM_DELETE_WINDOW)."""
    lib, display = x11()
    lib.XInternAtom.restype = ctypes.c_ulong
    lib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    protocols = lib.XInternAtom(display, b"WM_PROTOCOLS", 0)
    delete = lib.XInternAtom(display, b"WM_DELETE_WINDOW", 0)

    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                    ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                    ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                    ("format", ctypes.c_int), ("data", ctypes.c_long * 5),
                    ("pad", ctypes.c_char * 96)]
    event = ClientMessage(type=33, send_event=1, display=display, window=wid,
                          message_type=protocols, format=32)
    event.data[0] = delete
    lib.XSendEvent(display, ctypes.c_ulong(wid), 0, 0, ctypes.byref(event))
    lib.XFlush(display)
    lib.XCloseDisplay(display)

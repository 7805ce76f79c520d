"""What a desktop adds around the program on a virtual display, started and ended by the test:
openbox as the window manager, and a private session bus with a notification server of the
test's own. Also the X server's view of windows: their place, their parent (a window manager's
frame), their properties."""
import contextlib
import ctypes
import os
import re
import subprocess

from program_session import wait_for, x11

here = os.path.dirname(os.path.abspath(__file__))
# The distribution's interpreter, which has the D-Bus and GLib bindings.
SYSTEM_PYTHON = "/usr/bin/python3"


def _end(process):
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def xprop(args, env=None):
    return subprocess.run(["xprop"] + args, capture_output=True, text=True, env=env).stdout


@contextlib.contextmanager
def openbox(env):
    """openbox on the display, its settings and cache in the test's folders, until the block
    ends."""
    env = dict(env, XDG_CACHE_HOME=os.path.join(env["XDG_CONFIG_HOME"], "..", "cache"))
    process = subprocess.Popen(["openbox", "--sm-disable"], env=env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        wait_for(lambda: "window id #" in xprop(["-root", "_NET_SUPPORTING_WM_CHECK"], env),
                 30, "openbox never took the screen")
        yield process
    finally:
        _end(process)


@contextlib.contextmanager
def session_bus(env):
    """A private session bus in env (DBUS_SESSION_BUS_ADDRESS) until the block ends."""
    out = subprocess.run(["dbus-daemon", "--session", "--fork", "--print-address=1",
                          "--print-pid=1"], env=env, capture_output=True, text=True,
                         check=True).stdout.split()
    env["DBUS_SESSION_BUS_ADDRESS"], pid = out[0], int(out[1])
    try:
        yield
    finally:
        os.kill(pid, 15)


class Notifications:
    """The desktop's notification server on the session bus: what it was asked to show."""

    def __init__(self, env, folder):
        self.path = os.path.join(folder, "notifications.txt")
        self.process = subprocess.Popen(
            [SYSTEM_PYTHON, os.path.join(here, "notification_server.py"), self.path], env=env,
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        # It says when it owns the name.
        if self.process.stdout.readline().strip() != b"ready":
            raise SystemExit("FAIL: the notification server did not start")

    def shown(self):
        """(title, body) of each notification so far."""
        try:
            with open(self.path) as f:
                return [tuple(line.rstrip("\n").split("\t", 1)) for line in f]
        except FileNotFoundError:
            return []

    def close(self):
        _end(self.process)


def rectangle(wid):
    """The window's top-left corner on the screen, as the X server has it now, and its size."""
    out = subprocess.run(["xwininfo", "-id", str(wid)], capture_output=True, text=True).stdout
    return tuple(int(re.search(k + r":\s+(-?\d+)", out).group(1))
                 for k in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"))


def place(wid):
    return rectangle(wid)[:2]


def parent(wid):
    out = subprocess.run(["xwininfo", "-children", "-id", str(wid)], capture_output=True,
                         text=True).stdout
    return int(re.search(r"Parent window id: (0x[0-9a-f]+)", out).group(1), 16)


class _WindowAttributes(ctypes.Structure):
    _fields_ = [("background_pixmap", ctypes.c_ulong), ("background_pixel", ctypes.c_ulong),
                ("border_pixmap", ctypes.c_ulong), ("border_pixel", ctypes.c_ulong),
                ("bit_gravity", ctypes.c_int), ("win_gravity", ctypes.c_int),
                ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int),
                ("event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("colormap", ctypes.c_ulong),
                ("cursor", ctypes.c_ulong)]


@contextlib.contextmanager
def moved_quietly(wid, dx, dy):
    """Moves the window with its window manager's frame by (dx, dy) as a compositor moves its
    X clients: neither the window nor the window manager hears of it, so only the X server
    knows where the window is. The frame is put into a window of the test's own, which the
    window manager does not manage, and that is moved; the block runs there, and the frame
    goes back afterwards."""
    frame = parent(wid)
    before = place(wid)
    fx, fy, width, height = rectangle(frame)
    lib, display = x11()
    ulong = ctypes.c_ulong
    lib.XDefaultRootWindow.restype = ulong
    lib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    lib.XCreateSimpleWindow.restype = ulong
    lib.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ulong, ctypes.c_int, ctypes.c_int,
                                        ctypes.c_uint, ctypes.c_uint, ctypes.c_uint, ulong, ulong]
    lib.XChangeWindowAttributes.argtypes = [ctypes.c_void_p, ulong, ulong,
                                            ctypes.POINTER(_WindowAttributes)]
    for name in ("XMapWindow", "XLowerWindow", "XDestroyWindow"):
        getattr(lib, name).argtypes = [ctypes.c_void_p, ulong]
    lib.XReparentWindow.argtypes = [ctypes.c_void_p, ulong, ulong, ctypes.c_int, ctypes.c_int]
    lib.XMoveWindow.argtypes = [ctypes.c_void_p, ulong, ctypes.c_int, ctypes.c_int]
    root = lib.XDefaultRootWindow(display)
    holder = lib.XCreateSimpleWindow(display, root, fx, fy, width, height, 0, 0, 0)
    attributes = _WindowAttributes(override_redirect=1)
    lib.XChangeWindowAttributes(display, holder, 1 << 9, ctypes.byref(attributes))
    lib.XMapWindow(display, holder)
    # Below the windows to come, which the window manager raises only among its own.
    lib.XLowerWindow(display, holder)
    lib.XReparentWindow(display, frame, holder, 0, 0)
    lib.XMoveWindow(display, holder, fx + dx, fy + dy)
    lib.XFlush(display)
    try:
        wait_for(lambda: place(wid) == (before[0] + dx, before[1] + dy), 15,
                 "the window's frame did not move")
        yield
    finally:
        # Back to the root before the holder goes, which would take its children with it.
        lib.XReparentWindow(display, frame, root, fx + dx, fy + dy)
        lib.XDestroyWindow(display, holder)
        lib.XCloseDisplay.argtypes = [ctypes.c_void_p]
        lib.XCloseDisplay(display)


def window_type(wid):
    return re.findall(r"_NET_WM_WINDOW_TYPE_\w+", xprop(["-id", str(wid),
                                                         "_NET_WM_WINDOW_TYPE"]))


def transient_for(wid):
    found = re.search(r"window id # (0x[0-9a-f]+)", xprop(["-id", str(wid), "WM_TRANSIENT_FOR"]))
    return int(found.group(1), 16) if found else None


def active_window():
    found = re.search(r"window id # (0x[0-9a-f]+)", xprop(["-root", "_NET_ACTIVE_WINDOW"]))
    return int(found.group(1), 16) if found else None


def wm_state(wid):
    """"Normal", "Iconic" or "Withdrawn" (None when the window manager set none)."""
    found = re.search(r"window state: (\w+)", xprop(["-id", str(wid), "WM_STATE"]))
    return found.group(1) if found else None

"""Where top-level windows were when they were mapped, from the X server's own events in order:
a window shown at one place and moved after is seen whatever the timing of whoever looks."""
import ctypes

SUBSTRUCTURE_NOTIFY = 1 << 19
CREATE_NOTIFY, MAP_NOTIFY, CONFIGURE_NOTIFY = 16, 19, 22


class _Event(ctypes.Structure):
    # The head shared by CreateNotify and ConfigureNotify (MapNotify has the window alone).
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("event", ctypes.c_ulong), ("window", ctypes.c_ulong),
                ("x", ctypes.c_int), ("y", ctypes.c_int), ("pad", ctypes.c_long * 24)]


class MapWatch:
    """Follows the children of the root window from its creation on."""

    def __init__(self):
        self.x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x11.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
        self.x11.XPending.argtypes = [ctypes.c_void_p]
        self.x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
        self.display = self.x11.XOpenDisplay(None)
        self.x11.XSelectInput(self.display, self.x11.XDefaultRootWindow(self.display),
                              SUBSTRUCTURE_NOTIFY)
        self.x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.x11.XSync(self.display, 0)
        self.place = {}
        self.mapped_at = {}

    def _read(self):
        self.x11.XSync(self.display, 0)
        event = _Event()
        while self.x11.XPending(self.display):
            self.x11.XNextEvent(self.display, ctypes.byref(event))
            if event.type in (CREATE_NOTIFY, CONFIGURE_NOTIFY):
                self.place[event.window] = (event.x, event.y)
            elif event.type == MAP_NOTIFY:
                self.mapped_at.setdefault(event.window, self.place.get(event.window))

    def mapped_place(self, wid):
        """Where the window was when it was first mapped (None before that)."""
        self._read()
        return self.mapped_at.get(wid)

    def close(self):
        self.x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.x11.XCloseDisplay(self.display)

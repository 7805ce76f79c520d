"""A desktop notification server of the test's own: owns org.freedesktop.Notifications on the
session bus it is given, answers each Notify with a new id and keeps (summary, body) in the
order they came. Served from a thread with a GLib main loop of its own; needs the
distribution's Python (python3-gi).

As a program, on the session bus of its environment: each notification's title and body go
to FILE as a line, a tab between them; prints "ready" once it owns the name; ends on SIGTERM.

  notification_server.py FILE
"""
import os
import signal
import sys
import threading

from gi.repository import Gio, GLib

INTERFACE = """
<node>
  <interface name="org.freedesktop.Notifications">
    <method name="Notify">
      <arg type="s" direction="in"/><arg type="u" direction="in"/>
      <arg type="s" direction="in"/><arg type="s" direction="in"/>
      <arg type="s" direction="in"/><arg type="as" direction="in"/>
      <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/>
      <arg type="u" direction="out"/>
    </method>
    <method name="GetCapabilities"><arg type="as" direction="out"/></method>
    <method name="CloseNotification"><arg type="u" direction="in"/></method>
    <method name="GetServerInformation">
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
    </method>
  </interface>
</node>
"""


class NotificationServer:
    def __init__(self, address, on_notify=None):
        self._on_notify = on_notify
        self._lock = threading.Lock()
        self._got = []
        self._context = GLib.MainContext.new()
        self._loop = GLib.MainLoop.new(self._context, False)
        self._owned = threading.Event()
        self._thread = threading.Thread(target=self._serve, args=(address,), daemon=True)
        self._thread.start()
        if not self._owned.wait(20):
            raise SystemExit("FAIL: the test's notification server did not get its name")

    def _serve(self, address):
        self._context.push_thread_default()
        flags = (Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT |
                 Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION)
        connection = Gio.DBusConnection.new_for_address_sync(address, flags, None, None)
        node = Gio.DBusNodeInfo.new_for_xml(INTERFACE)
        connection.register_object("/org/freedesktop/Notifications", node.interfaces[0],
                                   self._on_call, None, None)
        reply = connection.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                     "org.freedesktop.DBus", "RequestName",
                                     GLib.Variant("(su)", ("org.freedesktop.Notifications", 4)),
                                     GLib.VariantType("(u)"), Gio.DBusCallFlags.NONE, 5000, None)
        if reply.unpack()[0] == 1:
            self._owned.set()
        self._loop.run()
        connection.close_sync(None)
        self._context.pop_thread_default()

    def _on_call(self, connection, sender, path, interface, method, parameters, invocation):
        if method == "Notify":
            _, _, _, summary, body, _, _, _ = parameters.unpack()
            with self._lock:
                self._got.append((summary, body))
                number = len(self._got)
            if self._on_notify:
                self._on_notify(summary, body)
            invocation.return_value(GLib.Variant("(u)", (number,)))
        elif method == "GetCapabilities":
            invocation.return_value(GLib.Variant("(as)", (["body"],)))
        elif method == "CloseNotification":
            invocation.return_value(None)
        else:
            invocation.return_value(GLib.Variant("(ssss)", ("test", "talvane", "1", "1.2")))

    def received(self):
        """What arrived so far: (summary, body) in order."""
        with self._lock:
            return list(self._got)

    def stop(self):
        self._context.invoke_full(GLib.PRIORITY_DEFAULT, self._loop.quit)
        self._thread.join(10)


def main():
    path = sys.argv[1]

    def write(summary, body):
        with open(path, "a") as f:
            f.write("%s\t%s\n" % (summary.replace("\n", " "), body.replace("\n", " ")))

    ended = threading.Event()
    signal.signal(signal.SIGTERM, lambda *_: ended.set())
    server = NotificationServer(os.environ["DBUS_SESSION_BUS_ADDRESS"], write)
    print("ready", flush=True)
    while not ended.wait(1):
        pass
    server.stop()


if __name__ == "__main__":
    main()

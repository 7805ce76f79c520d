#!/usr/bin/python3
"""The desktop's notification server (org.freedesktop.Notifications) on the session bus, for
tests: each notification's title and body go to FILE as a line, a tab between them. Prints
"ready" once it owns the name; ends on SIGTERM.

  notification_server.py FILE
"""
import signal
import sys

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

INTERFACE = "org.freedesktop.Notifications"


class Server(dbus.service.Object):
    def __init__(self, bus, path):
        super().__init__(bus, "/org/freedesktop/Notifications")
        self.path = path
        self.next_id = 0

    @dbus.service.method(INTERFACE, in_signature="susssasa{sv}i", out_signature="u")
    def Notify(self, app, replaces, icon, summary, body, actions, hints, timeout):
        with open(self.path, "a") as f:
            f.write("%s\t%s\n" % (summary.replace("\n", " "), body.replace("\n", " ")))
        self.next_id += 1
        return self.next_id

    @dbus.service.method(INTERFACE, out_signature="as")
    def GetCapabilities(self):
        return ["body"]

    @dbus.service.method(INTERFACE, out_signature="ssss")
    def GetServerInformation(self):
        return ("test notifications", "tests", "1", "1.2")

    @dbus.service.method(INTERFACE, in_signature="u")
    def CloseNotification(self, notification):
        pass


def main():
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    # Served first, then named, so that no call finds the name without the object.
    served = [Server(bus, sys.argv[1])]
    served.append(dbus.service.BusName(INTERFACE, bus, do_not_queue=True))
    loop = GLib.MainLoop()
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGTERM, lambda: loop.quit() or False)
    print("ready", flush=True)
    loop.run()
    served.clear()


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""An application for the tests that follow the active window: GTK windows whose WM_CLASS
instance is NAME and its class Name and which carry the process id, as most
desktop programs' windows do. Runs until ended.

  named_gtk_windows.py NAME [COUNT]
"""
import sys

import gi

gi.require_version("Gtk", "3.0")
from gi.repository import Gdk, GLib, Gtk  # noqa: E402


def main():
    name = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 1
    GLib.set_prgname(name)
    Gdk.set_program_class(name.capitalize())
    for n in range(count):
        window = Gtk.Window(title="%s %d" % (name, n + 1))
        window.set_default_size(240, 120)
        window.connect("destroy", Gtk.main_quit)
        window.show_all()
    Gtk.main()


if __name__ == "__main__":
    main()

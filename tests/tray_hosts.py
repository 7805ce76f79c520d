#!/usr/bin/env python3
"""The tray under real desktop parts from Debian on a virtual display (run under xvfb-run with
-fbdir): the program started hidden against a virtual mouse behind its receiver, its icon in

  xfce    xfce4-panel's systray plugin, a StatusNotifier host, on a private session bus: the
          menu comes to the panel over dbusmenu and the panel draws it;
  trayer  an XEmbed tray, with no StatusNotifierWatcher on the bus: GTK's status icon, whose
          menu the program draws.

A right click on the icon (xdotool) opens the menu; a click elsewhere on the desktop closes it;
opened again, its last item (Exit, chosen with the keyboard the menu holds) ends the program.
A screenshot of the open menu goes to SCREENSHOT_DIR as tray-<host>-<language>.png.

  tray_hosts.py PROGRAM_DIR SCREENSHOT_DIR FRAMEBUFFER HOST LANGUAGE
"""
import hashlib
import os
import re
import subprocess
import sys
import tempfile

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "support"))
import xvfb_screen  # noqa: E402
from program_session import environment, settled, wait_for  # noqa: E402

# One systray plugin in a top panel that is as long as its content.
PANEL_CONFIG = """<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-panel" version="1.0">
  <property name="configver" type="int" value="2"/>
  <property name="panels" type="array">
    <value type="int" value="1"/>
    <property name="panel-1" type="empty">
      <property name="position" type="string" value="p=6;x=0;y=0"/>
      <property name="length" type="uint" value="1"/>
      <property name="length-adjust" type="bool" value="true"/>
      <property name="position-locked" type="bool" value="true"/>
      <property name="size" type="uint" value="32"/>
      <property name="plugin-ids" type="array">
        <value type="int" value="1"/>
      </property>
    </property>
  </property>
  <property name="plugins" type="empty">
    <property name="plugin-1" type="string" value="systray"/>
  </property>
</channel>
"""


def run(args, env, **kw):
    return subprocess.run(args, env=env, capture_output=True, text=True, **kw)


def has_owner(env, name):
    out = run(["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
               "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner", "string:" + name],
              env).stdout
    return "boolean true" in out


def registered_items(env):
    out = run(["dbus-send", "--session", "--print-reply", "--dest=org.kde.StatusNotifierWatcher",
               "/StatusNotifierWatcher", "org.freedesktop.DBus.Properties.Get",
               "string:org.kde.StatusNotifierWatcher", "string:RegisteredStatusNotifierItems"],
              env).stdout
    return re.findall(r'string "([^"]+)"', out)


def geometry(env, name):
    """The tallest window named `name` on the screen (the panel, not its helpers): x, y, width,
    height; None if there is none."""
    out = run(["xwininfo", "-root", "-tree"], env).stdout
    found = [tuple(int(v) for v in (m.group(3), m.group(4), m.group(1), m.group(2)))
             for m in re.finditer(r'"%s":.*?(\d+)x(\d+)[+-]-?\d+[+-]-?\d+\s+\+(-?\d+)\+(-?\d+)'
                                  % re.escape(name), out)]
    return max(found, key=lambda g: g[3]) if found else None


def digest(framebuffer, rect):
    pixels, _, _, stride, step = xvfb_screen.read_screen(framebuffer)
    x, y, w, h = rect
    d = hashlib.sha1()
    for row in range(y, y + h):
        d.update(pixels[row * stride + step * x: row * stride + step * (x + w)])
    return d.hexdigest()


def main():
    program_dir, screens, framebuffer, host, lang = sys.argv[1:6]
    os.makedirs(screens, exist_ok=True)
    # The panel's helpers may still be writing their settings while the folder goes.
    with tempfile.TemporaryDirectory(ignore_cleanup_errors=True) as home:
        env = environment(home)
        os.makedirs(os.path.join(home, "config/Talvane"))
        with open(os.path.join(home, "config/Talvane/settings.ini"), "w") as f:
            f.write("[Talvane]\nLCID=%s\nDeviceType=101\n" % lang)
        panel_dir = os.path.join(home, "config/xfce4/xfconf/xfce-perchannel-xml")
        os.makedirs(panel_dir)
        with open(os.path.join(panel_dir, "xfce4-panel.xml"), "w") as f:
            f.write(PANEL_CONFIG)
        bus = run(["dbus-daemon", "--session", "--fork", "--print-address=1", "--print-pid=1"],
                  env).stdout.split()
        env["DBUS_SESSION_BUS_ADDRESS"], bus_pid = bus[0], int(bus[1])
        processes = []
        try:
            def start(args):
                # The virtual mouse ends with its standard input.
                processes.append(subprocess.Popen(args, env=env, stdin=subprocess.PIPE,
                                                  stdout=subprocess.DEVNULL,
                                                  stderr=subprocess.DEVNULL))
                return processes[-1]

            start([os.path.join(program_dir, "talvane-virtual-mouse"), "--dir",
                   env["TALVANE_VIRTUAL_HID_DIR"], "--mode", "receiver"])
            wait_for(lambda: any(n.endswith(".hid")
                                 for n in os.listdir(env["TALVANE_VIRTUAL_HID_DIR"])),
                     30, "no virtual mouse")
            if host == "xfce":
                start(["xfce4-panel", "--disable-wm-check"])
                wait_for(lambda: has_owner(env, "org.kde.StatusNotifierWatcher"), 30,
                         "the panel's systray offers no StatusNotifierWatcher")
                tray_name = "xfce4-panel"
            else:
                start(["trayer", "--edge", "top", "--align", "left", "--widthtype", "request",
                       "--height", "32", "--SetDockType", "false", "--tint", "0x203040",
                       "--transparent", "true", "--alpha", "0"])
                wait_for(lambda: geometry(env, "panel") is not None, 30, "no trayer window")
                tray_name = "panel"
            empty = geometry(env, tray_name)
            program = start([os.path.join(program_dir, "talvane"), "-hide"])
            if host == "xfce":
                wait_for(lambda: registered_items(env), 30, "the item never registered")
            # The icon's place: the tray grows by it.
            wait_for(lambda: geometry(env, tray_name)[2] > empty[2], 30,
                     "the tray shows no icon")
            # The icon's first paint and the battery's first report: the tray stops changing.
            x, y, w, h = geometry(env, tray_name)
            settled(lambda: digest(framebuffer, (x, y, w, h)), 30, "the tray's icon never settles")
            icon = (x + w - 16, y + h // 2) if host == "xfce" else (x + w // 2, y + h // 2)
            below = (0, y + h, 600, 300)  # where the menu opens
            closed = digest(framebuffer, below)

            def right_click():
                run(["xdotool", "mousemove", str(icon[0]), str(icon[1]), "sleep", "0.3",
                     "click", "3"], env)
                wait_for(lambda: digest(framebuffer, below) != closed, 20,
                         "no menu on a right click")
                settled(lambda: digest(framebuffer, below), 20, "the menu is never drawn whole")

            right_click()
            out = os.path.join(screens, "tray-%s-%s.png" % (host, lang))
            xvfb_screen.write_png(framebuffer, out, (0, 0, 600, y + h + 300))
            print("wrote", out)
            # A click elsewhere on the desktop closes it, and the program goes on.
            run(["xdotool", "mousemove", "500", "700", "sleep", "0.3", "click", "1"], env)
            wait_for(lambda: digest(framebuffer, below) == closed, 20,
                     "the menu stays open after a click elsewhere")
            if program.poll() is not None:
                raise SystemExit("FAIL: the program ended on a click elsewhere")
            right_click()
            run(["xdotool", "key", "Up", "sleep", "0.3", "key", "Return"], env)
            try:
                code = program.wait(timeout=20)
            except subprocess.TimeoutExpired:
                raise SystemExit("FAIL: the menu's Exit did not end the program")
            if code != 0:
                raise SystemExit("FAIL: the program ended with %d" % code)
            print("PASS: %s, %s" % (host, lang))
        finally:
            for p in reversed(processes):
                if p.poll() is None:
                    p.terminate()
                    try:
                        p.wait(timeout=10)
                    except subprocess.TimeoutExpired:
                        p.kill()
            # The services the bus started for the panel (its settings daemon writes into the
            # home folder) end before the bus and the folder go.
            end_children(bus_pid)
            os.kill(bus_pid, 15)


def end_children(parent):
    children = []
    for entry in os.listdir("/proc"):
        try:
            with open("/proc/%s/stat" % entry) as f:
                if entry.isdigit() and int(f.read().rsplit(")", 1)[1].split()[1]) == parent:
                    children.append(int(entry))
        except (OSError, ValueError, IndexError):
            pass
    for pid in children:
        try:
            os.kill(pid, 15)
        except ProcessLookupError:
            pass
    wait_for(lambda: not any(os.path.exists("/proc/%d" % pid) and not zombie(pid)
                             for pid in children), 10, "a service of the bus does not end")


def zombie(pid):
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0] == "Z"
    except OSError:
        return True


if __name__ == "__main__":
    main()

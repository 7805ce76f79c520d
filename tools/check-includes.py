#!/usr/bin/env python3
"""Checks that every source file includes only what its layer may include.

The rules are the folder table of docs/architecture.md. Each layer names the layers it may
include; what those may include is allowed too. A file belongs to the first layer whose
pattern matches its path. Exits 1 and lists every violating #include.

Usage: check-includes.py [SOURCE_DIR]
"""

import fnmatch
import os
import re
import sys

# The control model's files in quorl/core; every other file there is a common type.
CONTROL_MODEL = [
    "quorl/core/MObject.h",
    "quorl/core/MControl*",
    "quorl/core/ControlHost.h",
    "quorl/core/ControlNotify.h",
    "quorl/core/ControlRegistry*",
]

# (layer, the paths it holds, the layers it may include besides itself)
LAYERS = [
    ("quorl/core (control model)", CONTROL_MODEL, ["quorl/platform"]),
    ("quorl/core", ["quorl/core/*"], []),
    ("quorl/render", ["quorl/render/*"], ["quorl/core"]),
    ("quorl/platform", ["quorl/platform/*"], ["quorl/render"]),
    ("quorl/paint", ["quorl/paint/*"], ["quorl/core (control model)"]),
    ("quorl/window", ["quorl/window/*"], ["quorl/paint"]),
    ("quorl/controls", ["quorl/controls/*"], ["quorl/window"]),
    ("quorl/device", ["quorl/device/*"], ["quorl/controls"]),
    ("quorl/gallery", ["quorl/gallery/*"], ["quorl/device"]),
    # The POSIX parts go into talvane_core; the back ends are libraries of their own that
    # implement app/device's interfaces.
    ("app/platform (back ends)",
     ["app/platform/Hidraw*", "app/platform/UdevHidMonitor*", "app/platform/Bluez*"],
     ["app/device"]),
    # The tray icon and the desktop notifications.
    ("app/platform (tray)",
     ["app/platform/Tray*", "app/platform/AppIndicatorTray*", "app/platform/GtkStatusIcon*",
      "app/platform/GtkTrayMenu*", "app/platform/DesktopNotifier*"],
     ["app/platform"]),
    # The desktop's pointer settings (GIO) behind the settings' platform-free interface.
    ("app/platform (pointer)",
     ["app/platform/DesktopPointer*", "app/platform/GsettingsPointer*"],
     ["app/platform", "app/settings"]),
    # The application in front, as the rules of profiles by application see it.
    ("app/platform (front window)",
     ["app/platform/FrontWindow*", "app/platform/X11FrontWindow*"],
     ["app/platform", "app/settings"]),
    ("app/platform", ["app/platform/*"], ["quorl/core", "app/startup"]),
    ("app/startup", ["app/startup/*"],
     ["quorl/core", "app/settings", "app/platform", "app/lang"]),
    ("app/settings", ["app/settings/*"], ["quorl/core", "app/startup", "app/platform"]),
    ("app/lang", ["app/lang/*"], ["quorl/core", "app/startup", "app/settings"]),
    ("app/store", ["app/store/*"], ["quorl/core", "app/lang"]),
    ("app/xml", ["app/xml/*"], ["quorl/core", "app/lang"]),
    ("app/devicedesc", ["app/devicedesc/*"],
     ["app/xml", "app/store", "app/settings", "app/startup"]),
    ("app/buttonfunctions", ["app/buttonfunctions/*"], ["app/store"]),
    ("app/operations", ["app/operations/*"],
     ["app/store", "app/xml", "app/buttonfunctions", "app/device (tasks)"]),
    ("app/files", ["app/files/*"], ["app/operations"]),
    # What a queued task carries: shared by the pages that make tasks and the worker.
    ("app/device (tasks)", ["app/device/DeviceTask.*"], ["quorl/core"]),
    # The virtual back end's socket protocol: all the virtual mouse shares with the program.
    ("app/device (virtual protocol)",
     ["app/device/VirtualHidProtocol.*", "app/device/HidBackend.h"], ["quorl/core"]),
    ("app/device", ["app/device/*"],
     ["app/store", "app/devicedesc", "app/operations", "app/device (virtual protocol)"]),
    ("app/console", ["app/console/*"], ["app/device", "app/lang"]),
    ("app/runtime", ["app/runtime/*"], ["app/console", "app/platform", "app/platform (back ends)"]),
    ("app/cli", ["app/cli/*"], ["app/files", "app/runtime", "app/device", "app/console", "app/platform",
                 "app/platform (back ends)"]),
    # The virtual mouse judges what the program sends: none of the program's encoders.
    ("app/virtualmouse (tests)", ["app/virtualmouse/*_test.cpp"], ["app/device", "app/virtualmouse"]),
    ("app/virtualmouse", ["app/virtualmouse/*"], ["app/device (virtual protocol)"]),
    ("app/dialogs", ["app/dialogs/*"], ["app/cli", "app/virtualmouse", "quorl/device"]),
    ("app/mainwnd", ["app/mainwnd/*"],
     ["app/dialogs", "app/platform (tray)", "app/platform (pointer)",
      "app/platform (front window)"]),
    ("app (entry)", ["app/main.cpp"], ["app/mainwnd", "app/runtime"]),
    ("tests/support", ["tests/support/*"], ["quorl/core"]),
    ("tests", ["tests/*"], ["app (entry)"]),
    ("bench", ["bench/*"], ["app (entry)", "quorl/gallery"]),
    ("fuzz", ["fuzz/*"], ["app (entry)"]),
]

# Tests may also use the shared test helpers.
TEST_FILES = ["*_test.cpp", "*_test.h", "*TestSupport.h", "*TestFixture.*", "*TestProc.h"]
TEST_HELPERS = "tests/support"

# Includes that break the table today and cannot be fixed without moving files, each with why.
# (including file, included file)
EXCEPTIONS = [
    # Tested against the virtual mouse's own BlueZ on a private bus, which live above.
    ("app/platform/BluezBattery_test.cpp", "app/console/PrivateDbusDaemon.h"),
    ("app/platform/BluezBattery_test.cpp", "app/virtualmouse/VirtualBluez.h"),
    # The tray icon is tested on a private session bus.
    ("app/platform/TrayIcon_test.cpp", "app/console/PrivateDbusDaemon.h"),
    ("app/platform/DesktopNotifier_test.cpp", "app/console/PrivateDbusDaemon.h"),
    # Runs the device worker's view against the virtual mouse.
    ("app/virtualmouse/VirtualMouseLink_test.cpp", "app/console/HeadlessSessionView.h"),
    # The longest name must still fit the mouse's name report after the device's code-page
    # conversion.
    ("app/operations/NameText_test.cpp", "app/device/AnsiText.h"),
    # A store opened by the program also gets its profiles from the shared operation.
    ("app/store/DeviceDataDB_test.cpp", "app/operations/ProfileSettings.h"),
]

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".c")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def layer_of(path):
    for name, patterns, _ in LAYERS:
        if any(fnmatch.fnmatchcase(path, p) for p in patterns):
            return name
    return None


def allowed_layers():
    """Each layer with everything it may include, its own layer and the transitive ones."""
    direct = {name: set(below) for name, _, below in LAYERS}
    closure = {}
    for name in direct:
        seen, todo = {name}, list(direct[name])
        while todo:
            layer = todo.pop()
            if layer in seen:
                continue
            if layer not in direct:
                raise SystemExit(f"check-includes: unknown layer {layer!r}")
            seen.add(layer)
            todo.extend(direct[layer])
        closure[name] = seen
    return closure


def source_files(top):
    for folder in ("quorl", "app", "tests", "bench", "fuzz"):
        for root, dirs, files in os.walk(os.path.join(top, folder)):
            dirs.sort()
            for f in sorted(files):
                if f.endswith(SOURCE_SUFFIXES):
                    yield os.path.relpath(os.path.join(root, f), top).replace(os.sep, "/")


def main():
    top = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    allowed = allowed_layers()
    exceptions = set(EXCEPTIONS)
    faults = []
    for path in source_files(top):
        own = layer_of(path)
        if own is None:
            faults.append(f"{path}: in no layer of the table")
            continue
        is_test = any(fnmatch.fnmatchcase(os.path.basename(path), p) for p in TEST_FILES)
        with open(os.path.join(top, path), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                target = match.group(1)
                if "/" not in target:
                    continue  # a file beside it, or a generated one
                theirs = layer_of(target)
                if theirs is None:
                    continue  # not one of ours (a system or generated header)
                if theirs in allowed[own] or (path, target) in exceptions:
                    continue
                if is_test and theirs == TEST_HELPERS:
                    continue
                faults.append(f'{path}:{number}: #include "{target}": {own} may not include '
                              f"{theirs}")
    for fault in faults:
        print(fault)
    if faults:
        print(f"check-includes: {len(faults)} include(s) break the layer table")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())

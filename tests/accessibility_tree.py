#!/usr/bin/env python3
"""The window as a screen reader reads it: the program folder's talvane on a virtual display
(run under xvfb-run) against talvane-virtual-mouse, on a session bus of its own with the
desktop's accessibility bus, read through AT-SPI alone.

  accessibility_tree.py PROGRAM_DIR LANG CASE

LANG is the window's language (1033 English, 1049 Russian, 1031 German …). CASE is
  pages   every page is opened through its tab's action, and every control a person can use
          must have a role, a name and consistent states (the tab names in the window's
          language);
  language  each language the box offers (by its own name, in the expected order) chosen in
          turn through the box's item action on the system page, English last: the tab names
          become that language file's, live and announced, and every control keeps its name;
  popups  the DPI page's levels-in-use box opens a list window named after the box; its reset
          asks first in an alert titled and worded from the language file, closed by Cancel;
  action  the polling-rate radios' default actions, asked for through AT-SPI, must reach the
          mouse as the rate report, and the radio must be checked and focused as the desktop
          hears it;
  setters  the lighting brightness set through the slider's value, a DPI level's number through
          its editable text (then Apply), and the button response time through the spin
          button's value and its editable text must reach the mouse (clamped to the range as a
          person's drag or typing is), each value change announced;
  choice  Russian chosen through the language box's selection (which cannot be cleared),
          announced as a selection change; a new macro appears in the macro list, announced as
          a child added.
"""
import os
import sys

if os.environ.get("TALVANE_PRIVATE_BUS") != "1":
    # A session bus of our own: the accessibility bus and its registry start on it and end
    # with it, and no other program's tree is in the way.
    os.environ["TALVANE_PRIVATE_BUS"] = "1"
    os.environ.pop("NO_AT_BRIDGE", None)
    os.execvp("dbus-run-session", ["dbus-run-session", "--", sys.executable] + sys.argv)

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
import pyatspi  # noqa: E402
from gi.repository import GLib  # noqa: E402
from program_session import program_on_screen, wait_for  # noqa: E402
from xtest_click import move  # noqa: E402

# What a person operates: each must be named and able to take the focus while enabled.
OPERABLE = {pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_CHECK_BOX,
            pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_LIST,
            pyatspi.ROLE_SLIDER, pyatspi.ROLE_SPIN_BUTTON, pyatspi.ROLE_ENTRY,
            pyatspi.ROLE_PAGE_TAB, pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_LIST_ITEM}
CHECKABLE = {pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_RADIO_BUTTON}
# Language texts: the tabs (550 for the system page), the language box's label.
TAB_TEXTS = set(range(71, 77)) | {550}
LANGUAGE_TITLE = 557


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.name == "talvane":
            return app
    return None


def frame():
    """The main window's frame, once the program is on the accessibility bus."""
    found = []

    def there():
        app = application()
        if app is None:
            return False
        app.clearCache()
        for child in app:
            if child is not None and child.getRole() == pyatspi.ROLE_FRAME:
                found[:] = [child]
                return True
        return False
    wait_for(there, 60, "talvane never showed its frame on the accessibility bus")
    return found[0]


def walk(node, path=""):
    """Every node under `node` with its path of role names, depth first."""
    for child in node:
        if child is None:
            continue
        where = "%s/%s %r" % (path, child.getRoleName(), child.name)
        yield child, where
        yield from walk(child, where)


class Seen:
    """One node as the walk read it."""

    def __init__(self, node, where):
        self.where = where
        self.role = node.getRole()
        self.name = node.name
        self.states = node.getState()
        self.extents = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)


def snapshot(top):
    """Every node under `top`, read in one walk."""
    return settled(lambda: [Seen(node, where) for node, where in walk(top)], lambda _: True,
                   "the tree never held still for a walk")


def problems_of(node):
    """What is wrong with one control a person can use."""
    s = node.states
    if not s.contains(pyatspi.STATE_SHOWING) or node.role not in OPERABLE:
        return []
    found = []
    if not node.name.strip():
        found.append("no name")
    if not s.contains(pyatspi.STATE_VISIBLE):
        found.append("showing but not visible")
    if s.contains(pyatspi.STATE_ENABLED) != s.contains(pyatspi.STATE_SENSITIVE):
        found.append("enabled and sensitive disagree")
    if s.contains(pyatspi.STATE_ENABLED) and not s.contains(pyatspi.STATE_FOCUSABLE):
        found.append("enabled but not focusable")
    if node.role in CHECKABLE and not s.contains(pyatspi.STATE_CHECKABLE):
        found.append("a toggle that is not checkable")
    if s.contains(pyatspi.STATE_CHECKED) and not s.contains(pyatspi.STATE_CHECKABLE):
        found.append("checked but not checkable")
    if node.extents.width <= 0 or node.extents.height <= 0:
        found.append("no extents")
    e = node.extents
    return ["%s at (%d, %d) %dx%d: %s" % (node.where, e.x, e.y, e.width, e.height, p)
            for p in found]


def settled(read, done, what):
    """The nodes `read()` gives once `done(nodes)`; a read that meets a node going away (the
    window still changing) is made again."""
    found = []

    def look():
        try:
            found[:] = read()
        except GLib.GError:
            return False
        return done(found)
    wait_for(look, 30, what)
    return found


def find(top, role, name=None):
    """The one node of the role (and name) under `top`, once there is exactly one."""
    return settled(lambda: [node for node, _ in walk(top) if node.getRole() == role
                            and (name is None or node.name == name)],
                   lambda found: len(found) == 1,
                   "no single node of role %s named %r" % (role, name))[0]


def tab_list(top):
    return find(top, pyatspi.ROLE_PAGE_TAB_LIST)


def shown_windows(role, name):
    return [w for w in application() if w is not None and w.getRole() == role
            and w.name == name and w.getState().contains(pyatspi.STATE_SHOWING)]


def window_of(role, name):
    """The program's window of the role and name, once it is there."""
    return settled(lambda: shown_windows(role, name), lambda found: len(found) == 1,
                   "no window %r with the role %s" % (name, role))[0]


def gone(role, name):
    settled(lambda: shown_windows(role, name), lambda found: not found,
            "the window %r stayed" % name)


def radio(top, name):
    return find(top, pyatspi.ROLE_RADIO_BUTTON, name)


def selected_tab(top):
    try:
        chosen = [t for t in tab_list(top) if t.getState().contains(pyatspi.STATE_SELECTED)]
    except GLib.GError:
        return None  # the strip changing under the look
    return chosen[0].name if len(chosen) == 1 else None


def open_tab(top, name):
    """Opens the page through its tab's default action and waits until it is selected."""
    tabs = tab_list(top)
    for tab in tabs:
        if tab.name == name:
            tab.queryAction().doAction(0)
            wait_for(lambda: selected_tab(top) == name, 30,
                     "the tab %r was never selected" % name)
            return
    raise SystemExit("FAIL: no tab named %r" % name)


def language_texts(program_dir, lang, ids):
    """The texts of the program's language file for the ids."""
    texts = {}
    with open(os.path.join(program_dir, "language", lang + ".lan"), encoding="utf-8") as f:
        for line in f:
            key, _, value = line.rstrip("\n").partition("=")
            if key.strip().isdigit() and int(key) in ids:
                texts[int(key)] = value
    return texts


def pages(top, program_dir, lang):
    names = [t.name for t in tab_list(top)]
    expected = language_texts(program_dir, lang, TAB_TEXTS)
    if sorted(names) != sorted(expected.values()):
        raise SystemExit("FAIL: the tabs are %r, not the language file's %r"
                         % (names, sorted(expected.values())))
    problems = []
    for name in names:
        open_tab(top, name)
        seen = snapshot(top)
        used = sum(node.role in OPERABLE for node in seen)
        print("page", name, "with", used, "controls", flush=True)
        for node in seen:
            problems += ["%s: %s" % (name, p) for p in problems_of(node)]
        if used <= len(names):
            problems.append("the page %r shows no controls of its own" % name)
    if problems:
        raise SystemExit("FAIL:\n" + "\n".join(problems))


def tab_names(top):
    try:
        return sorted(t.name for t in tab_list(top))
    except GLib.GError:
        return None  # the strip changing under the look


class Events:
    """What the desktop hears from the program: event type, source name and first detail."""

    def __init__(self, *kinds):
        self.heard = []
        for kind in kinds:
            pyatspi.Registry.registerEventListener(self.hear, kind)

    def hear(self, event):
        self.heard.append((event.type, event.source.name if event.source else "", event.detail1))

    def seen(self, kind, name, detail=None):
        context = GLib.MainContext.default()
        while context.iteration(False):
            pass
        return any(t.startswith(kind) and n == name and detail in (None, d)
                   for t, n, d in self.heard)


# The languages the box offers, each by its own name, in the order a person expects them;
# those whose file the program folder lacks are not offered.
LANGUAGES = [("1029", "Čeština"), ("1031", "Deutsch"), ("1033", "English"),
             ("3082", "Español"), ("1036", "Français"), ("1040", "Italiano"),
             ("1043", "Nederlands"), ("1045", "Polski"), ("1046", "Português (Brasil)"),
             ("1053", "Svenska"), ("1055", "Türkçe"), ("1049", "Русский язык"),
             ("1058", "Українська"), ("2052", "中文(简体)"), ("1028", "中文(繁體)"),
             ("1041", "日本語"), ("1042", "한국어")]


def language(top, program_dir):
    english = language_texts(program_dir, "1033", TAB_TEXTS | {LANGUAGE_TITLE})
    offered = [(lang, name) for lang, name in LANGUAGES
               if os.path.exists(os.path.join(program_dir, "language", lang + ".lan"))]
    open_tab(top, english[550])
    title = english[LANGUAGE_TITLE]
    previous = set(english.values())
    # Each language in turn through the box's item action, English last.
    for lang, own_name in [o for o in offered if o[0] != "1033"] + [("1033", "English")]:
        boxes = [node for node, _ in walk(top) if node.getRole() == pyatspi.ROLE_COMBO_BOX
                 and node.name == title]
        if len(boxes) != 1:
            raise SystemExit("FAIL: no combo box named %r" % title)
        names = [item.name for item in boxes[0]]
        if names != [name for _, name in offered]:
            raise SystemExit("FAIL: the language box offers %r, not %r" % (names, offered))
        texts = language_texts(program_dir, lang, TAB_TEXTS | {LANGUAGE_TITLE})
        wanted = sorted(language_texts(program_dir, lang, TAB_TEXTS).values())
        events = Events("object:property-change:accessible-name")
        boxes[0][names.index(own_name)].queryAction().doAction(0)
        wait_for(lambda: tab_names(top) == wanted, 30,
                 "%s: the tabs are %r, not %r" % (lang, tab_names(top), wanted))
        # Announced, so that a screen reader's copy of the names follows.
        for name in set(wanted) - previous:
            wait_for(lambda: events.seen("object:property-change:accessible-name", name), 30,
                     "%s: no name change event for the tab %r" % (lang, name))
        print("switched to", lang, own_name, flush=True)
        previous, title = set(texts.values()), texts[LANGUAGE_TITLE]
        problems = [p for node in snapshot(top) for p in problems_of(node)]
        if problems:
            raise SystemExit("FAIL: %s:\n" % lang + "\n".join(problems))


def popups(top, program_dir):
    # 73: the DPI tab; 260: "Levels in use"; 253, 258: the reset's title and question; 25: Cancel.
    texts = language_texts(program_dir, "1033", {73, 260, 253, 258, 25})
    open_tab(top, texts[73])
    find(top, pyatspi.ROLE_COMBO_BOX, texts[260]).queryAction().doAction(0)
    popup = window_of(pyatspi.ROLE_WINDOW, texts[260])
    rows = [node for node, _ in walk(popup) if node.getRole() == pyatspi.ROLE_LIST_ITEM]
    if [r.name for r in rows] != ["1", "2", "3", "4", "5"]:
        raise SystemExit("FAIL: the open list holds %r" % [r.name for r in rows])
    chosen = [r for r in rows if r.getState().contains(pyatspi.STATE_SELECTED)]
    if len(chosen) != 1:
        raise SystemExit("FAIL: %d rows of the open list are selected" % len(chosen))
    chosen[0].queryAction().doAction(0)
    gone(pyatspi.ROLE_WINDOW, texts[260])

    find(top, pyatspi.ROLE_PUSH_BUTTON, texts[253]).queryAction().doAction(0)
    alert = window_of(pyatspi.ROLE_ALERT, texts[253])
    find(alert, pyatspi.ROLE_LABEL, texts[258])
    find(alert, pyatspi.ROLE_PUSH_BUTTON, texts[25]).queryAction().doAction(0)
    gone(pyatspi.ROLE_ALERT, texts[253])
    menu_under_pointer(top, program_dir)


def menu_under_pointer(top, program_dir):
    """A menu item the pointer enters is announced as focused, once however much the pointer
    moves within it, as the keys' current item is."""
    # 74: the macros tab; 353: "New macro"; 39: "Insert"; 730: the macro menu's name;
    # 396, 397: its first two items.
    texts = language_texts(program_dir, "1033", {74, 353, 39, 730, 396, 397})
    open_tab(top, texts[74])
    find(top, pyatspi.ROLE_PUSH_BUTTON, texts[353]).queryAction().doAction(0)
    wait_for(lambda: find(top, pyatspi.ROLE_PUSH_BUTTON, texts[39]).getState().contains(
        pyatspi.STATE_ENABLED), 30, "Insert was never enabled by a new macro")
    find(top, pyatspi.ROLE_PUSH_BUTTON, texts[39]).queryAction().doAction(0)
    menu = window_of(pyatspi.ROLE_MENU, texts[730])
    focused = Events("object:state-changed:focused")

    def box(name):
        extents = find(menu, pyatspi.ROLE_MENU_ITEM, name).queryComponent().getExtents(
            pyatspi.DESKTOP_COORDS)
        return extents.x, extents.y, extents.width, extents.height

    def entered(name):
        return sum(1 for kind, source, detail in focused.heard if source == name and detail == 1)
    x, y, w, h = box(texts[396])
    for dx in (10, w // 2, w - 10):  # three moves within the first item
        move(x + dx, y + h // 2)
    x, y, w, h = box(texts[397])
    move(x + w // 2, y + h // 2)
    wait_for(lambda: focused.seen("object:state-changed:focused", texts[397], 1), 30,
             "the item under the pointer was not announced; heard %r" % focused.heard)
    if entered(texts[396]) != 1:
        raise SystemExit("FAIL: %r announced %d times for one entry" % (texts[396],
                                                                       entered(texts[396])))
    if not find(menu, pyatspi.ROLE_MENU_ITEM, texts[397]).getState().contains(
            pyatspi.STATE_SELECTED):
        raise SystemExit("FAIL: the item under the pointer is not selected")


def action(top, session):
    tabs = [t.name for t in tab_list(top)]
    open_tab(top, tabs[2])  # the DPI page, third from the top
    events = Events("object:state-changed:checked", "object:state-changed:focused")
    for name, expected in [
            ("500Hz",
             "51 41"      # settings report, report rate
             " ff 02 ff"  # cable untouched, receiver code 2 (500 Hz), Bluetooth untouched
             " 7d 00"     # 125, always there
             " f4 01"     # 500
             " e8 03"),   # 1000
            ("1000Hz",
             "51 41"      # settings report, report rate
             " ff 03 ff"  # cable untouched, receiver code 3 (1000 Hz), Bluetooth untouched
             " 7d 00"     # 125
             " f4 01"     # 500
             " e8 03")]:  # 1000
        mark = session.mark()
        node = radio(top, name)
        if not node.queryAction().doAction(0):
            raise SystemExit("FAIL: the %s radio refused its action" % name)
        session.wait_for_report(expected, mark)
        # Announced as they happen, so that a screen reader says it.
        for kind in ("object:state-changed:checked", "object:state-changed:focused"):
            wait_for(lambda: events.seen(kind, name, 1), 30,
                     "no %s event for the %s radio; heard %r" % (kind, name, events.heard))
        # As after a click: checked, and the keyboard's focus with it.
        for state, what in ((pyatspi.STATE_CHECKED, "checked"),
                            (pyatspi.STATE_FOCUSED, "focused")):
            wait_for(lambda: radio(top, name).getState().contains(state), 30,
                     "the %s radio was never %s" % (name, what))


class Heard(Events):
    """Events of the kinds with the role and name of their source and of their first datum."""

    def hear(self, event):
        datum = event.any_data if isinstance(event.any_data, pyatspi.Accessible) else None
        self.heard.append((event.type, event.source.getRoleName() if event.source else "",
                           event.source.name if event.source else "",
                           datum.name if datum is not None else event.any_data))

    def wait(self, test, what):
        context = GLib.MainContext.default()

        def there():
            while context.iteration(False):
                pass
            return any(test(*h) for h in self.heard)
        wait_for(there, 30, "%s; heard %r" % (what, self.heard[-20:]))


def value_of(top, role, name):
    return find(top, role, name).queryValue().currentValue


def set_value(top, role, name, value, expected, session, heard):
    """The node's value set through AT-SPI: the mouse gets `expected` and the node reads the
    value the control took, announced."""
    mark = session.mark()
    find(top, role, name).queryValue().currentValue = value
    session.wait_for_report(expected, mark)
    took = int(expected.split()[-1], 16)
    wait_for(lambda: value_of(top, role, name) == took, 30,
             "%r reads %r, not %r" % (name, value_of(top, role, name), took))
    heard.wait(lambda kind, source_role, source, datum: source == name
               and kind in ("object:value-changed", "object:property-change:accessible-value"),
               "no value change announced for %r" % name)


def dpi_level(top, program_dir, session):
    """The first DPI level checked through its action, its number set through its editable
    text, then Apply's action: the mouse gets the levels."""
    texts = language_texts(program_dir, "1033", {73, 254})  # the DPI tab; "Apply"
    open_tab(top, texts[73])

    def first_level():
        levels = [node for node, _ in walk(top) if node.getRole() == pyatspi.ROLE_RADIO_BUTTON
                  and node.name.isdigit()]
        return min(levels, key=lambda n: n.queryComponent().getExtents(pyatspi.DESKTOP_COORDS).x)
    first_level().queryAction().doAction(0)
    wait_for(lambda: first_level().getState().contains(pyatspi.STATE_CHECKED), 30,
             "the first DPI level was never checked")
    first_level().queryEditableText().setTextContents("2400")
    wait_for(lambda: first_level().name == "2400", 30, "the first DPI level does not read 2400")
    mark = session.mark()
    find(top, pyatspi.ROLE_PUSH_BUTTON, texts[254]).queryAction().doAction(0)
    session.wait_for_report(
        "51 40"      # settings report, DPI settings
        " ff 00 ff"  # the receiver's current level: index 0, the level checked
        " 60 09"     # level 1: 2400 (0x0960), low byte first
        " 40 06"     # level 2: 1600, unchanged
        " 80 0c"     # level 3: 3200
        " 88 13"     # level 4: 5000
        " e0 2e"     # level 5: 12000
        " 04",       # four levels in use
        mark)
    session.wait_for_state("profile.0.dpi", "2400,1600,3200,5000,12000")


def setters(top, program_dir, session):
    # 75, 76: the lighting and performance tabs; 268: "Brightness"; 525: the button response
    # time's label, which names its field.
    texts = language_texts(program_dir, "1033", {75, 76, 268, 525})
    heard = Heard("object:value-changed", "object:property-change:accessible-value")
    open_tab(top, texts[75])
    set_value(top, pyatspi.ROLE_SLIDER, texts[268], 100,
              "51 23"  # settings report, lighting brightness
              " 01"    # always 1
              " 01"    # mode 1, the mouse's own steady effect
              " 64",   # brightness 100
              session, heard)
    set_value(top, pyatspi.ROLE_SLIDER, texts[268], 300,
              "51 23 01 01"  # as above
              " ff",         # brightness 255: 300 is past the slider's end
              session, heard)
    wait_for(lambda: session.state().get("light.1", "").split(",")[0] == "255", 30,
             "the mouse's brightness of its steady effect is not 255")

    dpi_level(top, program_dir, session)

    open_tab(top, texts[76])
    debounce = texts[525]
    set_value(top, pyatspi.ROLE_SPIN_BUTTON, debounce, 25,
              "51 43"  # settings report, debounce time
              " 14",   # 20: the field holds 0 to 20
              session, heard)
    session.wait_for_state("profile.0.debounce", "20")
    # Its text, as typed and then left; the change is announced as the characters that went
    # and came.
    typed = Heard("object:text-changed:insert", "object:text-changed:delete")
    mark = session.mark()
    if not find(top, pyatspi.ROLE_SPIN_BUTTON, debounce).queryEditableText().setTextContents("5"):
        raise SystemExit("FAIL: the field refused the text 5")
    session.wait_for_report("51 43"  # settings report, debounce time
                            " 05",   # 5
                            mark)
    wait_for(lambda: find(top, pyatspi.ROLE_SPIN_BUTTON, debounce).queryText().getText(0, -1)
             == "5", 30, "the field does not read 5")
    for kind, datum in (("object:text-changed:delete", "20"), ("object:text-changed:insert", "5")):
        typed.wait(lambda k, role, source, d: k == kind and source == debounce and d == datum,
                   "%s of %r not announced" % (kind, datum))
    # A text the field refuses: the bridge still answers yes (the toolkit's call has no answer),
    # so what stays true is the field's text and that nothing is announced for it.
    find(top, pyatspi.ROLE_SPIN_BUTTON, debounce).queryEditableText().setTextContents("5x")
    mark = session.mark()
    find(top, pyatspi.ROLE_SPIN_BUTTON, debounce).queryEditableText().insertText(0, "1", 1)
    session.wait_for_report("51 43"  # settings report, debounce time
                            " 0f",   # 15: "1" put before the "5", not after "5x"
                            mark)
    session.wait_for_state("profile.0.debounce", "15")
    typed.wait(lambda k, role, source, d: k == "object:text-changed:insert" and d == "1",
               "the inserted 1 was not announced")
    refused = [h for h in typed.heard if "x" in str(h[3])]
    if refused:
        raise SystemExit("FAIL: the refused text was announced: %r" % refused)


def choice(top, program_dir):
    # 550: the system tab; 557: "Language"; 74: the macros tab; 353: its "New" button.
    english = language_texts(program_dir, "1033", TAB_TEXTS | {LANGUAGE_TITLE, 353})
    russian = language_texts(program_dir, "1049", TAB_TEXTS)
    heard = Heard("object:selection-changed", "object:children-changed:add")

    open_tab(top, english[74])
    find(top, pyatspi.ROLE_PUSH_BUTTON, english[353]).queryAction().doAction(0)
    heard.wait(lambda kind, source_role, source, datum: kind == "object:children-changed:add"
               and source_role == "list" and isinstance(datum, str) and datum.strip(),
               "no row added to a list was announced")

    open_tab(top, english[550])
    box = find(top, pyatspi.ROLE_COMBO_BOX, english[LANGUAGE_TITLE])
    selection = box.querySelection()
    if selection.clearSelection():
        raise SystemExit("FAIL: the language box let its only choice go")
    rows = [item.name for item in box]
    if "Русский язык" not in rows or not selection.selectChild(rows.index("Русский язык")):
        raise SystemExit("FAIL: the language box would not choose Russian among %r" % rows)
    wanted = sorted(russian.values())
    wait_for(lambda: tab_names(top) == wanted, 30,
             "the tabs are %r, not %r" % (tab_names(top), wanted))
    heard.wait(lambda kind, source_role, source, datum: kind == "object:selection-changed"
               and source_role == "combo box", "no selection change of the language box")


def main():
    program_dir, lang, case = sys.argv[1:4]
    with program_on_screen(program_dir, lang) as session:
        session.wait_until_synced()
        top = frame()
        if case == "pages":
            pages(top, program_dir, lang)
        elif case == "language":
            language(top, program_dir)
        elif case == "popups":
            popups(top, program_dir)
        elif case == "setters":
            setters(top, program_dir, session)
        elif case == "choice":
            choice(top, program_dir)
        else:
            action(top, session)
    print("ok", case, lang)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""tools/lan-po: every shipped language file survives the trip to a .po and back byte for byte,
and a .po that lacks a text, has one too many or cannot be read is refused with its line.

  lan_po.py SOURCE_DIR
"""
import glob
import os
import subprocess
import sys
import tempfile

ENGLISH = "; English.\n[LAN]\n; Buttons\n5=Close\n6=\" min\"\n; Tabs\n70=Settings\n"
HEAD = ('msgid ""\nmsgstr ""\n"Content-Type: text/plain; charset=UTF-8\\n"\n'
        '"X-Talvane-Header: ; Deutsch.\\n"\n')


def entry(ident, english, text):
    return '\nmsgctxt "%s"\nmsgid "%s"\nmsgstr "%s"\n' % (ident, english, text)


GOOD = (HEAD + entry(5, "Close", "Schließen") + entry(6, " min", " Min.") +
        entry(70, "Settings", "Einstellungen"))

# (what is wrong, the .po, the words the refusal must hold)
BAD = [
    ("a text missing", HEAD + entry(5, "Close", "Schließen") + entry(6, " min", " Min."),
     ["bad.po:", "text 70"]),
    ("a text the English file lacks", GOOD + entry(71, "Home", "Start"), ["bad.po:18:", "71"]),
    ("a text twice", GOOD + entry(5, "Close", "Zu"), ["bad.po:18:", "again", "line 6"]),
    ("no closing quote", GOOD.replace('msgstr "Einstellungen"', 'msgstr "Einstellungen'),
     ["bad.po:16:", "double quotes"]),
    ("a msgstr without its msgid", GOOD.replace('msgid "Close"\n', ""), ["bad.po:"]),
    ("an id that is no number", GOOD.replace('msgctxt "70"', 'msgctxt "tabs"'),
     ["bad.po:14:", "text id"]),
    ("an empty translation", GOOD.replace('"Schließen"', '""'), ["bad.po:6:", "no translation"]),
    ("another English text", GOOD.replace('msgid "Settings"', 'msgid "Setup"'),
     ["bad.po:14:", "not the English text"]),
    ("a plural form", GOOD.replace('msgstr "Schließen"', 'msgstr[0] "Schließen"'),
     ["bad.po:8:"]),
]


def run(tool, *args):
    return subprocess.run([sys.executable, tool] + list(args), capture_output=True, text=True)


def main():
    source = sys.argv[1]
    tool = os.path.join(source, "tools/lan-po")
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        files = sorted(glob.glob(os.path.join(source, "data/language/*.lan")))
        english = os.path.join(source, "data/language/1033.lan")
        for lan in files:
            name = os.path.basename(lan)
            po = os.path.join(folder, name + ".po")
            back = os.path.join(folder, name)
            there = run(tool, lan, po)
            again = run(tool, "--english", english, po, back)
            if there.returncode or again.returncode:
                failures.append("%s: %s%s" % (name, there.stderr, again.stderr))
            elif open(lan, "rb").read() != open(back, "rb").read():
                failures.append("%s: the round trip changed the file" % name)
        if len(files) < 2:
            failures.append("no language files in %s" % source)

        small = os.path.join(folder, "small")
        os.mkdir(small)
        with open(os.path.join(small, "1033.lan"), "w", encoding="utf-8") as f:
            f.write(ENGLISH)
        for what, text, words in [("a good one", GOOD, [])] + BAD:
            po = os.path.join(small, "bad.po")
            out = os.path.join(small, "1031.lan")
            with open(po, "w", encoding="utf-8") as f:
                f.write(text)
            result = run(tool, po, out)
            if not words:
                expected = "; Deutsch.\n[LAN]\n; Buttons\n5=Schließen\n6=\" Min.\"\n; Tabs\n" \
                           "70=Einstellungen\n"
                if result.returncode or open(out, encoding="utf-8").read() != expected:
                    failures.append("%s: %s" % (what, result.stderr or "other text"))
                os.remove(out)
                continue
            if result.returncode != 1 or os.path.exists(out):
                failures.append("%s: taken" % what)
            missing = [w for w in words if w not in result.stderr]
            if missing:
                failures.append("%s: %r lacks %s" % (what, result.stderr.strip(), missing))
        if run(tool, english, os.path.join(folder, "x.txt")).returncode != 1:
            failures.append("a .txt output taken")
    for f in failures:
        print("FAIL:", f)
    print("%d files round trip, %d refusals checked, %d failures" %
          (len(files), len(BAD), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

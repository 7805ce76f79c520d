#!/usr/bin/env python3
"""What the desktop and Debian's tools read from the source tree: the AppStream modalias names
exactly the family's USB product ids of data/config.xml, the desktop entry and the metainfo
speak every language the window ships a file for, and the manual pages' dates are in the form
mandoc and lintian parse.

  desktop_files.py SOURCE_DIR METAINFO
"""
import glob
import os
import re
import sys
import xml.etree.ElementTree as ET

LANG = "{http://www.w3.org/XML/1998/namespace}lang"
# The desktop's locale of each language file.
LOCALES = {"1028": "zh_TW", "1029": "cs", "1031": "de", "1036": "fr", "1040": "it", "1041": "ja",
           "1042": "ko", "1043": "nl", "1045": "pl", "1046": "pt_BR", "1049": "ru", "1053": "sv",
           "1055": "tr", "1058": "uk", "2052": "zh_CN", "3082": "es"}


def main():
    source, metainfo = sys.argv[1:3]
    problems = []
    config = ET.parse(os.path.join(source, "data/config.xml"))
    wanted = {"usb:v%sp%sd*" % (m.get("vid")[2:].upper(), m.get("pid")[2:].upper())
              for m in config.iter("mode") if "MI_" in (m.get("hid_interface") or "")}
    component = ET.parse(metainfo).getroot()
    offered = {m.text for m in component.iter("modalias")}
    if not wanted or offered != wanted:
        problems.append("modalias %s, the family's USB ids are %s" % (sorted(offered),
                                                                       sorted(wanted)))
    if not any(p.get(LANG) == "ru" for p in component.find("description")):
        problems.append("the metainfo has no Russian description")
    entry = open(os.path.join(source, "packaging/talvane.desktop"), encoding="utf-8").read()
    summaries = {s.get(LANG) for s in component.findall("summary")}
    for lan in sorted(glob.glob(os.path.join(source, "data/language/*.lan"))):
        language = os.path.basename(lan)[:-4]
        if language == "1033":
            continue
        locale = LOCALES.get(language)
        if locale is None:
            problems.append("%s.lan: no desktop locale known for it" % language)
            continue
        if locale not in summaries:
            problems.append("the metainfo has no %s summary" % locale)
        for key in ("GenericName", "Comment", "Keywords"):
            if not re.search(r"^%s\[%s\]=\S" % (key, locale), entry, re.M):
                problems.append("the desktop entry has no %s[%s]" % (key, locale))
    for page in sorted(glob.glob(os.path.join(source, "man/*.1"))):
        th = open(page, encoding="utf-8").readline()
        if not re.match(r'\.TH \S+ \d+ "\d{4}-\d{2}-\d{2}"', th):
            problems.append("%s: .TH date is not YYYY-MM-DD: %s" % (os.path.basename(page),
                                                                  th.strip()))
    for p in problems:
        print("FAIL:", p)
    print("%d passed, %d failed" % (1 if not problems else 0, 1 if problems else 0))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())

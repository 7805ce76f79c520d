#!/usr/bin/env python3
"""What the desktop and Debian's tools read from the source tree: the AppStream modalias names
exactly the family's USB product ids of data/config.xml, the desktop entry and the metainfo
speak Russian too, and the manual pages' dates are in the form mandoc and lintian parse.

  desktop_files.py SOURCE_DIR METAINFO
"""
import glob
import os
import re
import sys
import xml.etree.ElementTree as ET

LANG = "{http://www.w3.org/XML/1998/namespace}lang"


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
    if not any(s.get(LANG) == "ru" for s in component.findall("summary")):
        problems.append("the metainfo has no Russian summary")
    if not any(p.get(LANG) == "ru" for p in component.find("description")):
        problems.append("the metainfo has no Russian description")
    entry = open(os.path.join(source, "packaging/talvane.desktop"), encoding="utf-8").read()
    for key in ("GenericName", "Comment", "Keywords"):
        if not re.search(r"^%s\[ru\]=\S" % key, entry, re.M):
            problems.append("the desktop entry has no %s[ru]" % key)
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

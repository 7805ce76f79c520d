#!/usr/bin/env python3
"""Builds the skin folder (skins/theme1) from the drawings in this folder.

  make_skin.py --list                       relative paths of every file it writes
  make_skin.py --out DIR --work DIR         render everything into DIR (SVGs kept in --work)
  make_skin.py --out DIR --sheet FILE       contact sheet of a built skin folder
  make_skin.py --icons DIR --work DIR       the program's icon as a hicolor theme tree in DIR
  --rsvg PATH                               rsvg-convert to use (default: from PATH)
"""

import argparse
import os
import shutil
import subprocess
import sys

# Nothing is written into the source folder.
sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

try:
    import animation
    import glyphs
    import images
    import models
    import theme as t
    from raster import read_png, write_ico
    from svg import Canvas, strip_svg
except ImportError as missing:
    sys.exit(f'make_skin: error: source {os.path.join(HERE, (missing.name or "?") + ".py")} '
             f'is missing or broken: {missing}')

TRAY_ICON = 'Pellmire.ico'
TRAY_SIZES = (16, 32, 48)
# The desktop's icon (the tray icon's drawing), named as the desktop entry's Icon= key.
APP_ICON = 'talvane'
APP_ICON_SIZES = (16, 32, 48, 64, 128, 256)
# The wait dialog fills with grey 51; the splash window with the dialog fill.
SPINNERS = {'loading.gif': (51, 51, 51), 'loading/loading.gif': t.WINDOW_FILL}


class BuildError(Exception):
    pass


def all_strips():
    return images.catalogue() + models.catalogue()


def outputs():
    return [s.name for s in all_strips()] + [TRAY_ICON] + tray_picture_names() + list(SPINNERS)


# The tray's pictures for the desktop's StatusNotifier hosts, which take PNG files by name:
# the program's icon while no mouse is connected, else the battery gauge in steps of ten.
TRAY_PICTURE_SIZE = 32
TRAY_LEVELS = range(0, 101, 10)
TRAY_LOW_LEVEL = 15


def tray_picture_names():
    names = ['tray/talvane.png']
    for level in TRAY_LEVELS:
        names += [f'tray/battery-{level:03d}.png', f'tray/battery-{level:03d}-charging.png']
    return names


def tray_gauge_svg(level, charging):
    """The window's battery gauge (body, cap, fill, bolt) redrawn for a tray square."""
    size = TRAY_PICTURE_SIZE
    c = Canvas(size, size)
    c.box(1.5, 8, 26, 16, 3, (10, 16, 23), t.TEXT, 2)
    c.rect(27.5, 12.5, 3, 7, 1, fill=t.TEXT)
    inner = 20 * level / 100
    if level > 0:
        colour = t.RED if level <= TRAY_LOW_LEVEL else t.GREEN
        c.rect(4.5, 11, max(inner, 1.5), 10, 1, fill=colour)
    if charging:
        glyphs.bolt(c, 14.5, 16, 9, (250, 204, 80))
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}">'
            + ''.join(c.items) + '</svg>\n')


def build_tray_pictures(rsvg, out, work):
    size = TRAY_PICTURE_SIZE
    render(rsvg, tray_icon_svg(size), os.path.join(work, 'tray', 'talvane.svg'),
           os.path.join(out, 'tray', 'talvane.png'), size, size)
    for level in TRAY_LEVELS:
        for charging in (False, True):
            name = f'battery-{level:03d}' + ('-charging' if charging else '')
            render(rsvg, tray_gauge_svg(level, charging), os.path.join(work, 'tray', name + '.svg'),
                   os.path.join(out, 'tray', name + '.png'), size, size)


def renderer(given=None):
    path = given or shutil.which('rsvg-convert')
    if not path or not os.access(path, os.X_OK):
        raise BuildError(f'{given or "rsvg-convert"} not found: install librsvg2-bin')
    return path


def render(rsvg, svg_text, svg_path, png_path, width, height):
    os.makedirs(os.path.dirname(svg_path), exist_ok=True)
    os.makedirs(os.path.dirname(png_path), exist_ok=True)
    with open(svg_path, 'w', encoding='utf-8') as f:
        f.write(svg_text)
    result = subprocess.run([rsvg, '-w', str(width), '-h', str(height), '-o', png_path, svg_path],
                            capture_output=True, text=True)
    if result.returncode != 0 or not os.path.exists(png_path):
        raise BuildError(f'{svg_path}: rsvg-convert failed: {result.stderr.strip()}')
    bitmap = read_png(png_path)
    if (bitmap.width, bitmap.height) != (width, height):
        raise BuildError(f'{png_path}: rendered {bitmap.width} x {bitmap.height}, '
                         f'expected {width} x {height}')
    return bitmap


def tray_icon_svg(size):
    """The tray icon drawn for one pixel size, so that its lines stay sharp when small."""
    c = Canvas(size, size)
    line = max(1.0, size / 22)
    c.box(0, 0, size, size, size * 0.22, t.BAR, t.TRACK_FILL, line)
    s = size * 0.34
    w = s * 0.7
    cx, cy = size / 2, size / 2
    c.rect(cx - w, cy - s, 2 * w, 2 * s, w * 0.95, fill=t.WINDOW_FILL, stroke=t.TEXT, width=line)
    c.line(cx - w, cy - s * 0.15, cx + w, cy - s * 0.15, t.TEXT, line)
    c.rect(cx - line / 2 - 0.5, cy - s * 0.8, line + 1, s * 0.45, (line + 1) / 2, fill=t.WHITE)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}">'
            + ''.join(c.items) + '</svg>\n')


def symbolic_icon_svg():
    """The icon's mouse as desktops draw symbolic icons: one grey, 16 units, recoloured by them."""
    grey = (0xBE, 0xBE, 0xBE)
    c = Canvas(16, 16)
    c.rect(3.5, 1.5, 9, 13, 4.3, stroke=grey, width=1.5)
    c.line(3.5, 7, 12.5, 7, grey, 1.5)
    c.rect(7.25, 3, 1.5, 2.5, 0.75, fill=grey)
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16">'
            + ''.join(c.items) + '</svg>\n')


def icon_outputs():
    return ([f'hicolor/{n}x{n}/apps/{APP_ICON}.png' for n in APP_ICON_SIZES]
            + [f'hicolor/scalable/apps/{APP_ICON}.svg',
               f'hicolor/symbolic/apps/{APP_ICON}-symbolic.svg'])


def build_icons(rsvg, out, work):
    """Each pixel size drawn for itself, as the tray's are; the scalable one is the largest."""
    for size in APP_ICON_SIZES:
        render(rsvg, tray_icon_svg(size), os.path.join(work, f'icon_{size}.svg'),
               os.path.join(out, f'hicolor/{size}x{size}/apps/{APP_ICON}.png'), size, size)
    scalable = os.path.join(out, f'hicolor/scalable/apps/{APP_ICON}.svg')
    os.makedirs(os.path.dirname(scalable), exist_ok=True)
    with open(scalable, 'w', encoding='utf-8') as f:
        f.write(tray_icon_svg(APP_ICON_SIZES[-1]))
    symbolic = os.path.join(out, f'hicolor/symbolic/apps/{APP_ICON}-symbolic.svg')
    os.makedirs(os.path.dirname(symbolic), exist_ok=True)
    with open(symbolic, 'w', encoding='utf-8') as f:
        f.write(symbolic_icon_svg())
    render(rsvg, symbolic_icon_svg(), os.path.join(work, 'symbolic.svg'),
           os.path.join(work, 'symbolic.png'), 16, 16)


def build(rsvg, out, work):
    for strip in all_strips():
        svg_text = strip_svg(strip.frames, strip.width, strip.height, strip.draw)
        render(rsvg, svg_text, os.path.join(work, strip.name[:-4] + '.svg'),
               os.path.join(out, strip.name), strip.frames * strip.width, strip.height)
    bitmaps = []
    for size in TRAY_SIZES:
        name = f'tray_{size}'
        bitmaps.append(render(rsvg, tray_icon_svg(size), os.path.join(work, name + '.svg'),
                              os.path.join(work, name + '.png'), size, size))
    write_ico(os.path.join(out, TRAY_ICON), bitmaps)
    build_tray_pictures(rsvg, out, work)
    for name, matte in SPINNERS.items():
        path = os.path.join(out, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        animation.write_spinner(path, matte)


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--list', action='store_true')
    parser.add_argument('--out')
    parser.add_argument('--work')
    parser.add_argument('--sheet')
    parser.add_argument('--icons')
    parser.add_argument('--rsvg', help='path of rsvg-convert (default: from PATH)')
    args = parser.parse_args()
    try:
        if args.list:
            print('\n'.join(icon_outputs() if args.icons else outputs()))
        elif args.icons and args.work:
            build_icons(renderer(args.rsvg), args.icons, args.work)
        elif args.sheet and args.out:
            import contact_sheet
            contact_sheet.write(renderer(args.rsvg), args.out, all_strips(), outputs(), args.sheet)
        elif args.out and args.work:
            build(renderer(args.rsvg), args.out, args.work)
        else:
            parser.error('give --list, --out with --work, --out with --sheet or --icons with --work')
    except (BuildError, OSError, ValueError) as error:
        print(f'make_skin: error: {error}', file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())

#pragma once

// Include after the other headers: X11's macros clash with names in them.
#include <X11/Xlib.h>

// Whether a mapped window covers the screen point: a window just shown is there once the
// server has mapped it.
inline bool WindowCoversPoint(Display* display, int x, int y) {
    Window root = DefaultRootWindow(display), child = None;
    int ignoredX = 0, ignoredY = 0;
    XTranslateCoordinates(display, root, root, x, y, &ignoredX, &ignoredY, &child);
    return child != None;
}

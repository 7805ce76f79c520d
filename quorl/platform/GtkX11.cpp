/*
 * Reads keyboard state straight from the X server behind a GDK display. It can tell whether one of
 * a few virtual keys is held, and whether the input focus rests on no application window. On a
 * null or non-X11 display each function gives its neutral answer, -1 or false, without touching X.
 */
#include "quorl/platform/GtkX11.h"

#include "quorl/platform/VirtualKeys.h"

// Last: X11 defines macros (None, CursorShape) that clash with our names.
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <gdk/gdkx.h>

namespace Quorl {

int X11KeyHeld(void* gdkDisplay, int vk) {
    auto* display = static_cast<GdkDisplay*>(gdkDisplay);
    if (!display || !GDK_IS_X11_DISPLAY(display)) {
        return -1;
    }
    // Two slots, because VK_MENU, VK_SHIFT and VK_CONTROL are down when either the left or the
    // right key is. An unused slot stays NoSymbol and is skipped below.
    KeySym syms[2] = {NoSymbol, NoSymbol};
    switch (vk) {
        case VK_MENU:
            syms[0] = XK_Alt_L;
            syms[1] = XK_Alt_R;
            break;
        case VK_LMENU:
            syms[0] = XK_Alt_L;
            break;
        case VK_RMENU:
            syms[0] = XK_Alt_R;
            break;
        case VK_SHIFT:
            syms[0] = XK_Shift_L;
            syms[1] = XK_Shift_R;
            break;
        case VK_CONTROL:
            syms[0] = XK_Control_L;
            syms[1] = XK_Control_R;
            break;
        case VK_F4:
            syms[0] = XK_F4;
            break;
        default:
            return -1;
    }
    Display* xdisplay = GDK_DISPLAY_XDISPLAY(display);
    // XQueryKeymap fills 32 bytes, one bit per keycode from 0 to 255.
    char keys[32];
    XQueryKeymap(xdisplay, keys);
    for (KeySym sym : syms) {
        if (sym == NoSymbol) {
            continue;
        }
        // Keycode 0 means the keysym is not on the current keymap, so that key counts as up. For
        // keycode 64 the bit is byte 8, bit 0.
        KeyCode code = XKeysymToKeycode(xdisplay, sym);
        if (code != 0 && (keys[code / 8] & (1 << (code % 8)))) {
            return 1;
        }
    }
    return 0;
}

bool X11KeyboardWithNoWindow(void* gdkDisplay) {
    auto* display = static_cast<GdkDisplay*>(gdkDisplay);
    if (!display || !GDK_IS_X11_DISPLAY(display)) {
        return false;
    }
    Display* x = GDK_DISPLAY_XDISPLAY(display);
    Window focus = None;
    int revertTo = 0;
    XGetInputFocus(x, &focus, &revertTo);
    // PointerRoot and the root window both mean no application window holds the keyboard.
    return focus == None || focus == PointerRoot || focus == DefaultRootWindow(x);
}

}  // namespace Quorl

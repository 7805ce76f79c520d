#pragma once

namespace Quorl {

// Whether the key (VK_MENU, VK_LMENU, VK_RMENU, VK_SHIFT, VK_CONTROL or VK_F4) is down on the
// keyboard of an X11 display (a GdkDisplay*), read from the server; -1 when the display is not
// X11 or the key is not one of these.
int X11KeyHeld(void* gdkDisplay, int vk);

// Whether the keyboard of an X11 display (a GdkDisplay*) is with no window: none, the root,
// or following the pointer, as after a dialog closed with no window manager to pass it on.
// Then the focus changes wherever the pointer goes. False on other displays.
bool X11KeyboardWithNoWindow(void* gdkDisplay);

}  // namespace Quorl

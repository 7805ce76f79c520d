#pragma once

namespace Quorl {

// The desktop's accessibility bridge joins the accessibility bus: a session bus question or
// two, and a bus to start where none runs yet. GTK would do that inside its own start; held
// back, it joins right after the first window is drawn, or a second after the start when no
// window is drawn (a program starting in the tray), so a screen reader finds every window all
// the same. A NO_AT_BRIDGE of the user's own is kept.
void HoldAccessibilityBridge();     // before GTK starts
void ReleaseAccessibilityBridge();  // once GTK has started
void StartAccessibilityBridge();    // after the first frame; later calls do nothing

}  // namespace Quorl

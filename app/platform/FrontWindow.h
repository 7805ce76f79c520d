#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "app/settings/AutoProfileRules.h"

// The desktop's window in front and the applications with windows open. On X11 (and for the
// X11 windows of a Wayland session) the root window's active-window property, followed through
// its change events on the UI thread's main loop: nothing wakes while the front stays.
class FrontWindowSource {
public:
    using Listener = std::function<void(const FrontApplication&)>;

    virtual ~FrontWindowSource() = default;
    // The listener gets the application in front at each change of the active window, on the
    // thread that runs the GLib default context. False when the desktop tells no active window.
    virtual bool Start(Listener listener) = 0;
    // The application in front now.
    virtual FrontApplication Front() = 0;
    // The applications with managed windows open now, each once, this program's left out.
    virtual std::vector<FrontApplication> OpenApplications() = 0;
};

// The X11 source; one that tells nothing where the display is not X11.
std::unique_ptr<FrontWindowSource> MakeFrontWindowSource();

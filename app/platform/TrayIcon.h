#pragma once

#include <functional>
#include <memory>
#include <string>

// The program's icon in the desktop's tray with its menu. Handlers run on the thread that
// created the icon (the window's UI thread, which runs the GLib default context); they may be
// called from inside the tray's own signal, so they only hand the work on.
struct TrayHandlers {
    // A left click on the status icon, or the menu's first item: the window comes forward.
    std::function<void()> activate;
    // The menu's last item: the program ends.
    std::function<void()> exit;
};

// What the tray shows: a picture (PNG, or ICO for the status icon), the tip, and the menu's
// texts: open, a line about the mouse that cannot be clicked, exit.
struct TrayLook {
    std::string iconPath;
    std::string tip;
    std::string openText;
    std::string statusText;
    std::string exitText;
};

class TrayIcon {
public:
    virtual ~TrayIcon() = default;
    // Shows the icon, its tip and menu, or updates them when shown. A picture that cannot be
    // read leaves the icon without one. False when the tray refused it.
    virtual bool Show(const TrayLook& look) = 0;
    // Takes the icon away; once only, later calls do nothing.
    virtual void Remove() = 0;
    // Opens the menu at the pointer, where the program and not the tray host draws it (the
    // status icon's right click). It closes as any desktop menu does: a click elsewhere, Esc.
    virtual void PopUpMenu() = 0;
    // Whether a tray host is there to show the icon now (the desktop's StatusNotifierWatcher,
    // or an X11 system tray), asked of the desktop at each call: without one the icon is
    // nowhere to be seen, and a window hidden to it could not be found again.
    virtual bool HasHost() = 0;
};

enum class TrayKind {
    kStatusNotifierItem,  // the desktop's StatusNotifierWatcher on the session bus
    kStatusIcon,          // GTK's status icon in an XEmbed system tray
};

// What serves on the bus at busAddress (empty: the session bus): a StatusNotifierItem when a
// watcher is there, else the status icon, also when there is no bus at all.
TrayKind ChooseTrayKind(const std::string& busAddress = {});

// The tray icon of the kind ChooseTrayKind picks on the session bus, made again of the other
// kind when a watcher comes or goes; null (traced) when neither can be had: both need the GTK
// display the window's platform opened. Create, show and remove it on the UI thread.
std::unique_ptr<TrayIcon> CreateTrayIcon(TrayHandlers handlers);

#pragma once

#include <functional>
#include <memory>
#include <string>

// The program's icon in the desktop's tray. Handlers run on the thread that created the icon
// (the window's UI thread, which runs the GLib default context).
struct TrayHandlers {
    // A left click: the owner treats it as a left-button press on the icon (message 1690).
    std::function<void()> activate;
    // The tray asks for the icon's menu at this screen point: the owner shows its own there.
    std::function<void(int x, int y)> contextMenu;
};

class TrayIcon {
public:
    virtual ~TrayIcon() = default;
    // Shows the icon with the pictures of an icon file (ICO) and a tip, or updates them when
    // shown. A file that cannot be read leaves the icon without a picture. False when the
    // tray refused it.
    virtual bool Show(const std::string& iconPath, const std::string& tip) = 0;
    // Takes the icon away; once only, later calls do nothing.
    virtual void Remove() = 0;
};

enum class TrayKind {
    kStatusNotifierItem,  // the desktop's StatusNotifierWatcher on the session bus
    kStatusIcon,          // GTK's status icon in an XEmbed system tray
};

// What serves on the bus at busAddress (empty: the session bus): a StatusNotifierItem when a
// watcher is there, else the status icon, also when there is no bus at all.
TrayKind ChooseTrayKind(const std::string& busAddress = {});

// The tray icon of the kind ChooseTrayKind picks; null (traced) when neither can be had: the
// status icon needs the GTK display the window's platform opened. Create, show and remove it
// on the UI thread.
std::unique_ptr<TrayIcon> CreateTrayIcon(TrayHandlers handlers, const std::string& busAddress = {});

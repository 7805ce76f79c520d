#pragma once

#include <memory>
#include <string>

#include "app/platform/TrayIcon.h"

// The tray icon as a StatusNotifierItem registered with the desktop's
// org.kde.StatusNotifierWatcher on the session bus, its menu offered over dbusmenu (both by
// libayatana-appindicator3). Hosts draw the item's picture by name from a folder, so the
// look's picture is a PNG file; the tip is the item's title. Null when GTK has no display.
std::unique_ptr<TrayIcon> CreateAppIndicatorTray(TrayHandlers handlers);

// Whether a StatusNotifierWatcher is on the bus (empty: the session bus); false also when
// there is no bus.
bool StatusNotifierWatcherPresent(const std::string& busAddress = {});

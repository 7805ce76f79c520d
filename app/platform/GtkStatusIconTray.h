#pragma once

#include <memory>

#include "app/platform/TrayIcon.h"

// The tray icon as GTK's status icon, embedded by an XEmbed system tray: a left click
// activates, the menu button pops the tray menu up at the pointer. Null when GTK has no display
// open (the window's platform opens it).
std::unique_ptr<TrayIcon> CreateGtkStatusIcon(TrayHandlers handlers);

#pragma once

#include <memory>

#include "app/settings/PointerSettings.h"

// The desktop's own pointer settings (GSettings "org.gnome.desktop.peripherals.mouse") where
// the schema is installed and a key is there and writable; everything else in settings.ini.
// Made and used on the UI thread.
std::unique_ptr<PointerSettings> CreateDesktopPointerSettings();

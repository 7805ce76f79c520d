#pragma once

#include <gio/gio.h>

#include <memory>

#include "app/settings/PointerSettings.h"

inline constexpr const char* kDesktopMouseSchema = "org.gnome.desktop.peripherals.mouse";

// The pointer settings of a GSettings schema on a back end (null: the desktop's default);
// each key that the schema lacks, or that cannot be written, is read and written through the
// fallback. Without the schema the fallback is all there is.
std::unique_ptr<PointerSettings> CreateGsettingsPointerSettings(
    const char* schemaId, GSettingsBackend* backend, std::unique_ptr<PointerSettings> fallback);

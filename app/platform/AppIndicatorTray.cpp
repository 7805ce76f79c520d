/*
 * Shows the tray icon through libayatana-appindicator and reports whether a desktop host for it
 * exists. AppIndicatorTray creates its indicator on the first Show and hands it the GtkTrayMenu;
 * later Shows only update the icon folder, picture and title. Remove drops the indicator, so the
 * next Show builds a new one. HasHost asks the D-Bus daemon, over a connection of its own, whether
 * anyone owns the StatusNotifierWatcher name.
 */
#include "app/platform/AppIndicatorTray.h"

#include <gio/gio.h>
#include <gtk/gtk.h>
#include <libayatana-appindicator/app-indicator.h>

#include <filesystem>

#include "app/platform/GioBus.h"
#include "app/platform/GtkTrayMenu.h"
#include "app/startup/Trace.h"

namespace {

constexpr int kCallTimeoutMs = 2000;
constexpr const char* kWatcherName = "org.kde.StatusNotifierWatcher";
constexpr const char* kDbusName = "org.freedesktop.DBus";
constexpr const char* kDbusPath = "/org/freedesktop/DBus";

class AppIndicatorTray : public TrayIcon {
public:
    explicit AppIndicatorTray(TrayHandlers handlers) : menu_(std::move(handlers)) {}
    ~AppIndicatorTray() override { Remove(); }

    bool Show(const TrayLook& look) override {
        menu_.SetTexts(look);
        // Hosts look the name up in the theme path, as an icon theme's file without extension.
        const std::filesystem::path picture(look.iconPath);
        // For "/opt/talvane/tray.png" the folder is "/opt/talvane" and the name is "tray".
        const std::string folder = picture.parent_path().string();
        const std::string name = picture.stem().string();
        // The menu and the middle-click target are set only when the indicator is created; later
        // calls keep them.
        if (indicator_ == nullptr) {
            indicator_ = app_indicator_new_with_path(
                "talvane", name.c_str(), APP_INDICATOR_CATEGORY_APPLICATION_STATUS, folder.c_str());
            app_indicator_set_menu(indicator_, menu_.Menu());
            // A middle click opens the window, as the menu's first item does.
            app_indicator_set_secondary_activate_target(indicator_, menu_.OpenItem());
        } else {
            app_indicator_set_icon_theme_path(indicator_, folder.c_str());
        }
        // The tip also serves as the icon's description.
        app_indicator_set_icon_full(indicator_, name.c_str(), look.tip.c_str());
        // Hosts show the title where an item has no tooltip of its own.
        app_indicator_set_title(indicator_, look.tip.c_str());
        // The status is set on every call, so each Show leaves the item active.
        app_indicator_set_status(indicator_, APP_INDICATOR_STATUS_ACTIVE);
        return true;
    }

    void Remove() override {
        if (indicator_ == nullptr) {
            return;
        }
        // The member is cleared before the release, so a second Remove, such as the one the
        // destructor makes, returns at once.
        AppIndicator* indicator = indicator_;
        indicator_ = nullptr;
        // Passive first: hosts take the item away at once, before the name goes.
        app_indicator_set_status(indicator, APP_INDICATOR_STATUS_PASSIVE);
        g_object_unref(indicator);
    }

    // Hosts open the menu themselves; this is the window's own request for it.
    void PopUpMenu() override { menu_.PopUp(); }

    bool HasHost() override { return StatusNotifierWatcherPresent(); }

private:
    GtkTrayMenu menu_;
    AppIndicator* indicator_ = nullptr;
};

}  // namespace

std::unique_ptr<TrayIcon> CreateAppIndicatorTray(TrayHandlers handlers) {
    // Without a GDK display the GTK menu cannot be built, so the caller gets null and no tray
    // icon.
    if (gdk_display_get_default() == nullptr) {
        TraceFailure("tray: no display for the tray menu; no tray icon");
        return nullptr;
    }
    return std::make_unique<AppIndicatorTray>(std::move(handlers));
}

bool StatusNotifierWatcherPresent(const std::string& busAddress) {
    std::string problem;
    // A private connection, closed at the end, so this check leaves no shared bus state behind; an
    // empty address means the session bus.
    GDBusConnection* connection = OpenOwnBusConnection(busAddress, G_BUS_TYPE_SESSION, &problem);
    if (connection == nullptr) {
        TraceFailure("tray: no session bus: " + problem);
        return false;
    }
    GError* error = nullptr;
    GVariant* reply =
        g_dbus_connection_call_sync(connection, kDbusName, kDbusPath, kDbusName, "NameHasOwner",
                                    g_variant_new("(s)", kWatcherName), G_VARIANT_TYPE("(b)"),
                                    G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, &error);
    // Stays FALSE when the call fails or passes its two-second timeout, so any failure reads as no
    // host.
    gboolean present = FALSE;
    if (reply != nullptr) {
        g_variant_get(reply, "(b)", &present);
        g_variant_unref(reply);
    } else {
        TraceFailure(std::string("tray: cannot ask for a StatusNotifierWatcher: ") +
                     (error != nullptr ? error->message : "failed"));
    }
    g_clear_error(&error);
    g_dbus_connection_close_sync(connection, nullptr, nullptr);
    g_object_unref(connection);
    return present;
}

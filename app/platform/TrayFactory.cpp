/*
 * Builds the tray icon of the kind the desktop calls for and keeps it matched to the desktop.
 * CreateTrayIcon asks whether a StatusNotifierWatcher is on the session bus, makes that kind of
 * icon and wraps it in ChosenTray with a bus connection of its own. ChosenTray watches the
 * watcher's name and, when it appears or vanishes, replaces the inner icon and shows the new one
 * with the last look, if the icon was shown.
 */
#include <gio/gio.h>

#include <utility>

#include "app/platform/AppIndicatorTray.h"
#include "app/platform/GioBus.h"
#include "app/platform/GtkStatusIconTray.h"
#include "app/platform/TrayIcon.h"

namespace {

constexpr const char* kWatcherName = "org.kde.StatusNotifierWatcher";

// Every kind other than kStatusNotifierItem gives the status icon.
std::unique_ptr<TrayIcon> CreateOfKind(TrayKind kind, const TrayHandlers& handlers) {
    return kind == TrayKind::kStatusNotifierItem ? CreateAppIndicatorTray(handlers)
                                                 : CreateGtkStatusIcon(handlers);
}

// The icon of the kind the desktop's hosts call for, made again when a StatusNotifierWatcher
// comes or goes on the session bus (a desktop's panel started or ended after the program):
// the item where there is a watcher, else the status icon for an X11 tray.
class ChosenTray : public TrayIcon {
public:
    // GIO calls one of the two handlers right after the watch starts; Choose ignores it when it
    // names the kind already in use.
    ChosenTray(TrayKind kind, std::unique_ptr<TrayIcon> icon, TrayHandlers handlers,
               GDBusConnection* bus)
        : kind_(kind), icon_(std::move(icon)), handlers_(std::move(handlers)), bus_(bus) {
        if (bus_ != nullptr) {
            watch_ =
                g_bus_watch_name_on_connection(bus_, kWatcherName, G_BUS_NAME_WATCHER_FLAGS_NONE,
                                               &OnAppeared, &OnVanished, this, nullptr);
        }
    }

    // Remove ends the watch before the bus is closed, so no callback reaches a destroyed object.
    ~ChosenTray() override {
        Remove();
        if (bus_ != nullptr) {
            g_dbus_connection_close(bus_, nullptr, nullptr, nullptr);
            g_object_unref(bus_);
        }
    }

    // The look and shown flag are kept so that Choose can show a replacement icon the same way.
    bool Show(const TrayLook& look) override {
        look_ = look;
        shown_ = true;
        return icon_ != nullptr && icon_->Show(look);
    }

    void Remove() override {
        if (watch_ != 0) {
            g_bus_unwatch_name(watch_);
            watch_ = 0;
        }
        shown_ = false;
        if (icon_ != nullptr) {
            icon_->Remove();
        }
    }

    void PopUpMenu() override {
        if (icon_ != nullptr) {
            icon_->PopUpMenu();
        }
    }

    bool HasHost() override { return icon_ != nullptr && icon_->HasHost(); }

private:
    // The old icon is removed before the new one is made. If making it fails, the null icon turns
    // every later call into a no-op.
    void Choose(TrayKind kind) {
        if (kind == kind_) {
            return;
        }
        kind_ = kind;
        if (icon_ != nullptr) {
            icon_->Remove();
        }
        icon_ = CreateOfKind(kind, handlers_);
        if (icon_ != nullptr && shown_) {
            icon_->Show(look_);
        }
    }

    static void OnAppeared(GDBusConnection*, const gchar*, const gchar*, gpointer self) {
        static_cast<ChosenTray*>(self)->Choose(TrayKind::kStatusNotifierItem);
    }

    static void OnVanished(GDBusConnection*, const gchar*, gpointer self) {
        static_cast<ChosenTray*>(self)->Choose(TrayKind::kStatusIcon);
    }

    TrayKind kind_;
    std::unique_ptr<TrayIcon> icon_;
    TrayHandlers handlers_;
    GDBusConnection* bus_;
    guint watch_ = 0;
    TrayLook look_;
    bool shown_ = false;
};

}  // namespace

TrayKind ChooseTrayKind(const std::string& busAddress) {
    return StatusNotifierWatcherPresent(busAddress) ? TrayKind::kStatusNotifierItem
                                                    : TrayKind::kStatusIcon;
}

// If no bus opens, ChosenTray sets up no watch and keeps the first icon.
std::unique_ptr<TrayIcon> CreateTrayIcon(TrayHandlers handlers) {
    const TrayKind kind = ChooseTrayKind();
    std::unique_ptr<TrayIcon> icon = CreateOfKind(kind, handlers);
    if (icon == nullptr) {
        return nullptr;
    }
    // Without a bus the watcher can never come: the status icon stays.
    GDBusConnection* bus = OpenOwnBusConnection({}, G_BUS_TYPE_SESSION);
    return std::make_unique<ChosenTray>(kind, std::move(icon), std::move(handlers), bus);
}

#include "app/platform/GtkStatusIconTray.h"

#include <gtk/gtk.h>

#include <string>

#include "app/platform/GtkTrayMenu.h"
#include "app/startup/Trace.h"

// Last: X11 defines macros (None, Status) that clash with other names.
#include <X11/Xlib.h>
#include <gdk/gdkx.h>

// GtkStatusIcon is deprecated in favour of the StatusNotifierItem, which desktops without a
// watcher lack: there it is the only tray left.
G_GNUC_BEGIN_IGNORE_DEPRECATIONS

namespace {

// An X11 system tray owns the manager selection of its screen.
bool X11SystemTrayPresent() {
    GdkDisplay* display = gdk_display_get_default();
    if (display == nullptr || !GDK_IS_X11_DISPLAY(display)) {
        return false;
    }
    Display* xdisplay = GDK_DISPLAY_XDISPLAY(display);
    const std::string selection = "_NET_SYSTEM_TRAY_S" + std::to_string(DefaultScreen(xdisplay));
    return XGetSelectionOwner(xdisplay, XInternAtom(xdisplay, selection.c_str(), False)) != 0;
}

class GtkStatusIconTray : public TrayIcon {
public:
    explicit GtkStatusIconTray(TrayHandlers handlers)
        : handlers_(handlers), menu_(std::move(handlers)) {}
    ~GtkStatusIconTray() override { Remove(); }

    bool Show(const TrayLook& look) override {
        if (icon_ == nullptr) {
            icon_ = gtk_status_icon_new();
            g_signal_connect(icon_, "activate", G_CALLBACK(&GtkStatusIconTray::OnActivate), this);
            g_signal_connect(icon_, "popup-menu", G_CALLBACK(&GtkStatusIconTray::OnPopupMenu),
                             this);
        }
        GError* error = nullptr;
        GdkPixbuf* picture = gdk_pixbuf_new_from_file(look.iconPath.c_str(), &error);
        if (picture != nullptr) {
            gtk_status_icon_set_from_pixbuf(icon_, picture);
            g_object_unref(picture);
        } else {
            TraceFailure(std::string("tray: no icon picture: ") + error->message);
            g_clear_error(&error);
        }
        gtk_status_icon_set_tooltip_text(icon_, look.tip.c_str());
        gtk_status_icon_set_visible(icon_, TRUE);
        menu_.SetTexts(look);
        return true;
    }

    void Remove() override {
        if (icon_ == nullptr) {
            return;
        }
        GtkStatusIcon* icon = icon_;
        icon_ = nullptr;
        g_signal_handlers_disconnect_by_data(icon, this);
        gtk_status_icon_set_visible(icon, FALSE);
        g_object_unref(icon);
    }

    void PopUpMenu() override { menu_.PopUp(); }

    // The tray embeds the icon a moment after it is made, so a tray that is there counts
    // before that too.
    bool HasHost() override {
        return (icon_ != nullptr && gtk_status_icon_is_embedded(icon_)) || X11SystemTrayPresent();
    }

private:
    // A copy: the owner may remove and even destroy the icon from its handler.
    static void OnActivate(GtkStatusIcon*, gpointer self) {
        if (auto activate = static_cast<GtkStatusIconTray*>(self)->handlers_.activate) {
            activate();
        }
    }

    static void OnPopupMenu(GtkStatusIcon*, guint, guint, gpointer self) {
        static_cast<GtkStatusIconTray*>(self)->menu_.PopUp();
    }

    TrayHandlers handlers_;
    GtkTrayMenu menu_;
    GtkStatusIcon* icon_ = nullptr;
};

}  // namespace

G_GNUC_END_IGNORE_DEPRECATIONS

std::unique_ptr<TrayIcon> CreateGtkStatusIcon(TrayHandlers handlers) {
    if (gdk_display_get_default() == nullptr) {
        TraceFailure("tray: no status notifier watcher and no display; no tray icon");
        return nullptr;
    }
    return std::make_unique<GtkStatusIconTray>(std::move(handlers));
}

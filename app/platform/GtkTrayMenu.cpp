/*
 * Builds a GTK menu of an open item, an insensitive status line, a separator and an exit item, and
 * routes the open and exit items' "activate" signals to the TrayHandlers given at construction.
 * Labels stay empty until SetTexts fills them from a TrayLook. PopUp shows the menu at the pointer
 * whether or not a GDK event is current. The menu is ref-sunk, so this object owns it, and the
 * destructor removes the handlers bound to this before it destroys the widgets.
 */
#include "app/platform/GtkTrayMenu.h"

GtkTrayMenu::GtkTrayMenu(TrayHandlers handlers) : handlers_(std::move(handlers)) {
    menu_ = gtk_menu_new();
    // Takes over the floating reference, so the menu lives until the destructor's g_object_unref
    // even when whoever is handed Menu() lets it go.
    g_object_ref_sink(menu_);
    open_ = gtk_menu_item_new_with_label("");
    status_ = gtk_menu_item_new_with_label("");
    gtk_widget_set_sensitive(status_, FALSE);
    exit_ = gtk_menu_item_new_with_label("");
    for (GtkWidget* item : {open_, status_, gtk_separator_menu_item_new(), exit_}) {
        gtk_menu_shell_append(GTK_MENU_SHELL(menu_), item);
        gtk_widget_show(item);
    }
    // this is the user data that the static OnOpen and OnExit cast back, so these connections must
    // not outlive the object; the destructor removes them first.
    g_signal_connect(open_, "activate", G_CALLBACK(&GtkTrayMenu::OnOpen), this);
    g_signal_connect(exit_, "activate", G_CALLBACK(&GtkTrayMenu::OnExit), this);
}

GtkTrayMenu::~GtkTrayMenu() {
    // Disconnecting before the destroy keeps any "activate" emitted during teardown from reaching
    // an object that is being destroyed.
    g_signal_handlers_disconnect_by_data(open_, this);
    g_signal_handlers_disconnect_by_data(exit_, this);
    gtk_menu_popdown(GTK_MENU(menu_));
    gtk_widget_destroy(menu_);
    // Drops the reference taken by g_object_ref_sink in the constructor.
    g_object_unref(menu_);
}

void GtkTrayMenu::SetTexts(const TrayLook& look) {
    gtk_menu_item_set_label(GTK_MENU_ITEM(open_), look.openText.c_str());
    gtk_menu_item_set_label(GTK_MENU_ITEM(status_), look.statusText.c_str());
    gtk_menu_item_set_label(GTK_MENU_ITEM(exit_), look.exitText.c_str());
}

void GtkTrayMenu::PopUp() {
    // gtk_get_current_event hands back a copy that the caller owns, so it is freed once the popup
    // has used it.
    if (GdkEvent* click = gtk_get_current_event()) {
        gtk_menu_popup_at_pointer(GTK_MENU(menu_), click);
        gdk_event_free(click);
        return;
    }
    // Asked for by a message, not a click: at the pointer all the same, as if clicked there,
    // so that the menu takes the pointer and keyboard as after a click.
    GdkSeat* seat = gdk_display_get_default_seat(gdk_display_get_default());
    GdkDevice* pointer = seat != nullptr ? gdk_seat_get_pointer(seat) : nullptr;
    GdkEvent* press = gdk_event_new(GDK_BUTTON_PRESS);
    // gdk_event_free releases the event's window reference, so the root window gets a reference of
    // its own here.
    press->button.window = GDK_WINDOW(g_object_ref(gdk_get_default_root_window()));
    // Button 3, the right button, as for a context-menu click.
    press->button.button = 3;
    press->button.time = GDK_CURRENT_TIME;
    if (pointer != nullptr) {
        gdk_event_set_device(press, pointer);
        gdk_device_get_position_double(pointer, nullptr, &press->button.x_root,
                                       &press->button.y_root);
        // The event's window is the root window, so its window coordinates equal the root
        // coordinates just read.
        press->button.x = press->button.x_root;
        press->button.y = press->button.y_root;
    }
    gtk_menu_popup_at_pointer(GTK_MENU(menu_), press);
    gdk_event_free(press);
}

// Copies: the owner may remove and even destroy the icon from its handler.
void GtkTrayMenu::OnOpen(GtkMenuItem*, gpointer self) {
    if (auto activate = static_cast<GtkTrayMenu*>(self)->handlers_.activate) {
        activate();
    }
}

void GtkTrayMenu::OnExit(GtkMenuItem*, gpointer self) {
    if (auto exit = static_cast<GtkTrayMenu*>(self)->handlers_.exit) {
        exit();
    }
}

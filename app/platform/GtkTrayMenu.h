#pragma once

#include <gtk/gtk.h>

#include "app/platform/TrayIcon.h"

// The tray's menu as a GTK menu: open, a line about the mouse that cannot be clicked, exit. The
// StatusNotifierItem hands it to the tray host over dbusmenu; the status icon pops it up.
class GtkTrayMenu {
public:
    explicit GtkTrayMenu(TrayHandlers handlers);
    ~GtkTrayMenu();
    GtkTrayMenu(const GtkTrayMenu&) = delete;
    GtkTrayMenu& operator=(const GtkTrayMenu&) = delete;

    void SetTexts(const TrayLook& look);
    GtkMenu* Menu() const { return GTK_MENU(menu_); }
    GtkWidget* OpenItem() const { return open_; }
    // At the pointer, with the pointer and keyboard grabbed as any pop-up menu: a click
    // outside closes it.
    void PopUp();

private:
    static void OnOpen(GtkMenuItem*, gpointer self);
    static void OnExit(GtkMenuItem*, gpointer self);

    TrayHandlers handlers_;
    GtkWidget* menu_ = nullptr;
    GtkWidget* open_ = nullptr;
    GtkWidget* status_ = nullptr;
    GtkWidget* exit_ = nullptr;
};

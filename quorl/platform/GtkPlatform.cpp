/*
 * Carries PlatformBase's window layer over GTK 3 on X11: each window is an undecorated GtkWindow
 * holding an overlay with one accessible drawing area, and GTK signals on that area and window
 * become the Win32-style mouse, keyboard, paint, focus, geometry and drag-and-drop messages that
 * PlatformBase hands to each window's WindowProc. Callbacks receive the HWND, not a pointer, and
 * look the window up again on every call, so a window no longer registered is skipped. Painting is
 * pulled by GTK: invalidation queues a redraw, and OnDraw runs WM_PAINT into a per-window back
 * bitmap, then copies the updated part out. The GTK thread's queue waits inside GLib's main loop,
 * while other threads' queues use PlatformBase's wait. CreateGtkPlatform initialises GTK once, on
 * the X11 backend, before any platform object exists.
 */
#include "quorl/platform/GtkPlatform.h"

#include <gdk/gdk.h>
#include <gtk/gtk.h>

#include <cmath>
#include <optional>
#include <string>

#include "quorl/core/Utf8.h"
#include "quorl/platform/GtkAccessibilityBridge.h"
#include "quorl/platform/GtkAccessible.h"
#include "quorl/platform/GtkEdit.h"
#include "quorl/platform/GtkFileDialog.h"
#include "quorl/platform/GtkKeyMap.h"
#include "quorl/platform/GtkX11.h"
#include "quorl/platform/PlatformBase.h"
#include "quorl/platform/VirtualKeys.h"
#include "quorl/render/Bitmap.h"
#include "quorl/render/Canvas.h"

namespace Quorl {

namespace {

class GtkPlatform;

// Per-window GTK state beside PlatformBase's; DestroyNative nulls widget, overlay and area, and
// the methods check those fields before touching GTK.
struct GtkWin : PlatformBase::Window {
    GtkPlatform* platform = nullptr;
    GtkWidget* widget = nullptr;  // the GtkWindow
    GtkWidget* overlay = nullptr;
    GtkWidget* area = nullptr;
    // OnDraw resizes this bitmap to the area's allocation and keeps the old pixels at the top
    // left.
    Bitmap back;  // what WM_PAINT draws on
    // The last picture given to UpdateLayeredWindow; OnDraw paints it as it is for a layered
    // window.
    Bitmap layeredSurface;
    // True only when a layered window got an RGBA visual on a composited screen at creation;
    // otherwise its alpha can only cut the window's shape.
    bool rgba = false;
    // Corner diameter for the rounded shape, 0 for none; OnConfigure applies it again when the
    // size changes.
    int roundRegion = 0;
    // The shape last set, so that SetCursor can skip setting the same cursor twice.
    CursorShape cursor = CursorShape::Arrow;
    // The last press, for double-clicks and for moving the window by its caption.
    guint lastButton = 0;
    guint32 lastPressTime = 0;
    double lastPressX = 0, lastPressY = 0;
    double lastPressRootX = 0, lastPressRootY = 0;
    // Set when the last press was itself a double click, so a third quick press starts a new pair
    // instead of giving a second double click.
    bool lastWasDouble = false;
    // Pop-ups never get the keyboard, so their activation is tracked here and reported with posted
    // WM_NCACTIVATE messages.
    bool popupActive = false;
    // Drag and drop: where drops go, where the last one landed, and what a drag carries.
    DropTarget* dropTarget = nullptr;
    // Set by the first OnDraw; drop targets and the accessibility bridge wait for it.
    bool drawn = false;
    bool dropsPending = false;  // targets set once the first frame is out
    // Stored by OnDragDrop and read when the data arrives in OnDragDataReceived.
    POINT dropPoint;
    // Kept for the length of a drag, because OnDragDataGet may ask for the picture at any time
    // while the drag lasts.
    Bitmap dragImage;
};

// GDK button 3 is the right button and 2 the middle one; Alt has no MK_ flag, so it is not passed
// on.
WPARAM MouseKeys(guint state) {
    WPARAM keys = 0;
    if (state & GDK_BUTTON1_MASK) {
        keys |= MK_LBUTTON;
    }
    if (state & GDK_BUTTON3_MASK) {
        keys |= MK_RBUTTON;
    }
    if (state & GDK_BUTTON2_MASK) {
        keys |= MK_MBUTTON;
    }
    if (state & GDK_SHIFT_MASK) {
        keys |= MK_SHIFT;
    }
    if (state & GDK_CONTROL_MASK) {
        keys |= MK_CONTROL;
    }
    return keys;
}

// The side buttons (X buttons 8 and 9) as the high word of a WM_XBUTTON message's wParam.
WPARAM SideButton(guint button) {
    // Button 8 gives XBUTTON1 << 16 and button 9 gives XBUTTON2 << 16; any other button gives 0,
    // which OnButtonRelease uses to tell side buttons apart.
    return button == 8 ? XBUTTON1 << 16 : button == 9 ? XBUTTON2 << 16 : 0;
}

// The MK_ flag of the button that changed; a press adds it and a release removes it, because GDK's
// state mask is the state before the event.
WPARAM ButtonFlag(guint button) {
    switch (button) {
        case 1:
            return MK_LBUTTON;
        case 2:
            return MK_MBUTTON;
        case 3:
            return MK_RBUTTON;
        default:
            return 0;
    }
}

// Cursor names from the CSS set, passed to gdk_cursor_new_from_name; Arrow and any shape not
// listed use "default".
const char* CursorName(CursorShape shape) {
    switch (shape) {
        case CursorShape::Hand:
            return "pointer";
        case CursorShape::IBeam:
            return "text";
        case CursorShape::Wait:
            return "wait";
        case CursorShape::Cross:
            return "crosshair";
        case CursorShape::SizeAll:
            return "move";
        case CursorShape::SizeWE:
            return "ew-resize";
        case CursorShape::SizeNS:
            return "ns-resize";
        case CursorShape::No:
            return "not-allowed";
        case CursorShape::Arrow:
        default:
            return "default";
    }
}

// Only copy and move are mapped; other GDK actions give no effect.
DWORD EffectsOf(GdkDragAction actions) {
    DWORD effects = DROPEFFECT_NONE;
    if (actions & GDK_ACTION_COPY) {
        effects |= DROPEFFECT_COPY;
    }
    if (actions & GDK_ACTION_MOVE) {
        effects |= DROPEFFECT_MOVE;
    }
    return effects;
}

// The result is 0 when neither copy nor move is allowed, and BeginDrag then refuses to start.
GdkDragAction ActionsOf(DWORD effects) {
    int actions = 0;
    if (effects & DROPEFFECT_COPY) {
        actions |= GDK_ACTION_COPY;
    }
    if (effects & DROPEFFECT_MOVE) {
        actions |= GDK_ACTION_MOVE;
    }
    return static_cast<GdkDragAction>(actions);
}

// Owned by the caller; null for an invalid bitmap.
GdkPixbuf* PixbufOf(const Bitmap& bitmap) {
    // The flush makes pending drawing on the Cairo surface visible before its pixels are copied
    // into the new pixbuf.
    if (!bitmap.IsValid()) {
        return nullptr;
    }
    auto* surface = static_cast<cairo_surface_t*>(bitmap.NativeSurface());
    cairo_surface_flush(surface);
    return gdk_pixbuf_get_from_surface(surface, 0, 0, bitmap.Width(), bitmap.Height());
}

// The SOURCE operator replaces the new bitmap's pixels, alpha included, instead of blending over
// them; if the bitmap cannot be made, it is returned invalid.
Bitmap BitmapOf(GdkPixbuf* pixbuf) {
    Bitmap bitmap(gdk_pixbuf_get_width(pixbuf), gdk_pixbuf_get_height(pixbuf));
    if (bitmap.IsValid()) {
        cairo_t* cr = cairo_create(static_cast<cairo_surface_t*>(bitmap.NativeSurface()));
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        gdk_cairo_set_source_pixbuf(cr, pixbuf, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
    }
    return bitmap;
}

// A rounded rectangle as a region, one band per row of the corners.
cairo_region_t* RoundRegion(int width, int height, int diameter) {
    // Worked example with diameter 10 (r = 5): row 0 has dy = 4.5, sqrt(25 − 20.25) ≈ 2.18, and
    // ceil(2.82) gives an inset of 3 on each side; row 4 has dy = 0.5 and an inset of 1; middle
    // rows have dy = 0 and no inset; the bottom rows mirror the top.
    cairo_region_t* region = cairo_region_create();
    double r = diameter / 2.0;
    for (int y = 0; y < height; ++y) {
        int inset = 0;
        double dy = 0;
        // dy is the distance from the centre of the pixel row to the centre of the corner circle,
        // which is why 0.5 is added or subtracted.
        if (y < r) {
            dy = r - y - 0.5;
        } else if (y >= height - r) {
            dy = y + 0.5 - (height - r);
        }
        if (dy > 0) {
            inset = static_cast<int>(std::ceil(r - std::sqrt(std::max(0.0, r * r - dy * dy))));
        }
        // The max keeps a row at zero width when the insets would overlap, as in a shape narrower
        // than its diameter.
        cairo_rectangle_int_t row{inset, y, std::max(0, width - 2 * inset), 1};
        cairo_region_union_rectangle(region, &row);
    }
    return region;
}

class GtkPlatform : public PlatformBase {
public:
    // The thread that builds the platform counts as the GTK thread; methods that check gtkThread_
    // make GTK calls only when they run there.
    GtkPlatform() : gtkThread_(std::this_thread::get_id()) {}

    // Closes every window of the constructing thread before the platform goes.
    ~GtkPlatform() override {
        for (auto& window : WindowsOfThisThread()) {
            DestroyWindow(window->hwnd);
        }
    }

    // The cast has no check; it relies on windows being registered as GtkWin through CreateWindow.
    std::shared_ptr<GtkWin> FindGtk(HWND hwnd) const {
        return std::static_pointer_cast<GtkWin>(Find(hwnd));
    }

    // ---- windows ----

    HWND CreateWindow(const WindowDesc& desc, WindowProc* proc) override {
        // The tree is window → overlay → area; the overlay lets CreateNativeEdit place GTK edits
        // above the drawing area.
        auto win = std::make_shared<GtkWin>();
        win->platform = this;
        GtkWidget* widget =
            gtk_window_new(desc.kind == WindowKind::Popup ? GTK_WINDOW_POPUP : GTK_WINDOW_TOPLEVEL);
        win->widget = widget;
        GtkWindow* window = GTK_WINDOW(widget);
        // No desktop frame is drawn; BeginNativeMoveDrag gives the desktop the move for a press on
        // the window's own caption.
        gtk_window_set_decorated(window, FALSE);
        gtk_widget_set_app_paintable(widget, TRUE);
        if (desc.kind == WindowKind::Tool) {
            gtk_window_set_type_hint(window, GDK_WINDOW_TYPE_HINT_UTILITY);
        } else if (desc.kind == WindowKind::Dialog) {
            // Desktops keep a dialog over its owner, place it there and give it the keyboard.
            gtk_window_set_type_hint(window, GDK_WINDOW_TYPE_HINT_DIALOG);
        }
        // Tool windows, dialogs and pop-ups stay off the taskbar and the pager.
        if (desc.kind != WindowKind::TopLevel) {
            gtk_window_set_skip_taskbar_hint(window, TRUE);
            gtk_window_set_skip_pager_hint(window, TRUE);
        }
        if (auto owner = FindGtk(desc.owner)) {
            gtk_window_set_transient_for(window, GTK_WINDOW(owner->widget));
        }
        gtk_window_set_keep_above(window, desc.keepAbove);
        gtk_window_set_title(window, WideToUtf8(desc.title).c_str());
        // The RGBA visual is used only on a composited screen; otherwise rgba stays false and
        // UpdateLayeredWindow cuts a shape instead.
        if (desc.layered) {
            GdkScreen* screen = gtk_widget_get_screen(widget);
            GdkVisual* visual = gdk_screen_get_rgba_visual(screen);
            if (visual && gdk_screen_is_composited(screen)) {
                gtk_widget_set_visual(widget, visual);
                win->rgba = true;
            }
        }
        win->overlay = gtk_overlay_new();
        win->area = NewAccessibleArea();
        // Being able to take the focus lets gtk_widget_grab_focus put the keyboard on the drawing
        // area.
        gtk_widget_set_can_focus(win->area, TRUE);
        gtk_widget_add_events(win->area, GDK_POINTER_MOTION_MASK | GDK_BUTTON_PRESS_MASK |
                                             GDK_BUTTON_RELEASE_MASK | GDK_SCROLL_MASK |
                                             GDK_ENTER_NOTIFY_MASK | GDK_LEAVE_NOTIFY_MASK |
                                             GDK_KEY_PRESS_MASK | GDK_KEY_RELEASE_MASK);
        gtk_container_add(GTK_CONTAINER(win->overlay), win->area);
        gtk_container_add(GTK_CONTAINER(widget), win->overlay);
        gtk_widget_show_all(win->overlay);

        // An empty or inverted rectangle becomes 1×1, because GTK needs positive sizes.
        int width = std::max(1, desc.rect.Width());
        int height = std::max(1, desc.rect.Height());
        gtk_window_set_default_size(window, width, height);
        gtk_window_resize(window, width, height);
        gtk_window_move(window, desc.rect.left, desc.rect.top);

        // The HWND must exist before the signals are connected, because it is their data.
        HWND hwnd = AddWindow(win, desc, proc);
        gpointer data = reinterpret_cast<gpointer>(hwnd);
        g_signal_connect(win->area, "draw", G_CALLBACK(OnDraw), data);
        g_signal_connect(win->area, "motion-notify-event", G_CALLBACK(OnMotion), data);
        g_signal_connect(win->area, "button-press-event", G_CALLBACK(OnButtonPress), data);
        g_signal_connect(win->area, "button-release-event", G_CALLBACK(OnButtonRelease), data);
        g_signal_connect(win->area, "scroll-event", G_CALLBACK(OnScroll), data);
        g_signal_connect(win->area, "leave-notify-event", G_CALLBACK(OnLeave), data);
        g_signal_connect(win->area, "grab-broken-event", G_CALLBACK(OnGrabBroken), data);
        g_signal_connect(win->area, "drag-motion", G_CALLBACK(OnDragMotion), data);
        g_signal_connect(win->area, "drag-leave", G_CALLBACK(OnDragLeave), data);
        g_signal_connect(win->area, "drag-drop", G_CALLBACK(OnDragDrop), data);
        g_signal_connect(win->area, "drag-data-received", G_CALLBACK(OnDragDataReceived), data);
        g_signal_connect(win->area, "drag-data-get", G_CALLBACK(OnDragDataGet), data);
        // Keys are taken on the window, not the area, so OnKey can see which child has the focus
        // and leave keys to a native edit.
        g_signal_connect(widget, "key-press-event", G_CALLBACK(OnKey), data);
        g_signal_connect(widget, "key-release-event", G_CALLBACK(OnKey), data);
        g_signal_connect(widget, "configure-event", G_CALLBACK(OnConfigure), data);
        g_signal_connect(widget, "window-state-event", G_CALLBACK(OnWindowState), data);
        g_signal_connect(widget, "focus-in-event", G_CALLBACK(OnFocus), data);
        g_signal_connect(widget, "focus-out-event", G_CALLBACK(OnFocus), data);
        g_signal_connect(widget, "delete-event", G_CALLBACK(OnDelete), data);
        // Realising it makes the window's GdkWindow exist before AnnounceCreated runs the window's
        // code.
        gtk_widget_realize(widget);

        AnnounceCreated(hwnd, desc, proc);
        return hwnd;
    }

    // The tree is read on the GTK thread only, where its windows' sources run.
    void OnAccessibleSource(Window& base) override {
        // Windows of other threads are skipped, so the accessible tree is only attached on the GTK
        // thread.
        auto& win = static_cast<GtkWin&>(base);
        if (win.area && base.queue->thread == gtkThread_) {
            SetAreaAccessibleSource(win.area, win.widget, base.accessible);
        }
    }

    void OnAccessibleFocus(Window& base, AccessibleKey key) override {
        auto& win = static_cast<GtkWin&>(base);
        if (win.area && base.queue->thread == gtkThread_) {
            AccessibleAreaFocus(win.area, key);
        }
    }

    // The accessible source and any capture go first; the handlers are matched by the HWND data
    // and disconnected so that destroying the widget sends no signal to these callbacks, and the
    // fields are nulled so that other methods see a closed window.
    void DestroyNative(Window& base) override {
        auto& win = static_cast<GtkWin&>(base);
        if (win.area) {
            SetAreaAccessibleSource(win.area, win.widget, nullptr);
        }
        if (capture_ == win.hwnd) {
            ReleaseCapture();
        }
        if (win.widget) {
            GtkWidget* widget = win.widget;
            g_signal_handlers_disconnect_matched(win.area, G_SIGNAL_MATCH_DATA, 0, 0, nullptr,
                                                 nullptr, win.hwnd);
            win.widget = nullptr;
            win.area = nullptr;
            win.overlay = nullptr;
            g_signal_handlers_disconnect_matched(widget, G_SIGNAL_MATCH_DATA, 0, 0, nullptr,
                                                 nullptr, win.hwnd);
            gtk_widget_destroy(widget);
        }
    }

    // Returns the earlier visibility, as Win32 does; the iconic and zoomed states are read before
    // anything changes.
    BOOL ShowWindow(HWND hwnd, int cmdShow) override {
        auto win = FindGtk(hwnd);
        if (!win || !win->widget) {
            return FALSE;
        }
        GtkWindow* window = GTK_WINDOW(win->widget);
        BOOL wasVisible = IsWindowVisible(hwnd);
        bool iconic = IsIconic(hwnd);
        bool zoomed = IsZoomed(hwnd);
        switch (cmdShow) {
            // Hiding also ends a pop-up's activation.
            case SW_HIDE:
                gtk_widget_hide(win->widget);
                DeliverShowState(hwnd, false, iconic, zoomed);
                DeactivatePopup(*win);
                return wasVisible;
            // Minimising shows the window too, so a hidden window becomes visible as an icon, and
            // returns before the activation steps.
            case SW_MINIMIZE:
            case SW_SHOWMINIMIZED:
            case SW_SHOWMINNOACTIVE:
                gtk_window_iconify(window);
                gtk_widget_show(win->widget);
                DeliverShowState(hwnd, true, true, zoomed);
                return wasVisible;
            case SW_MAXIMIZE:
                gtk_window_maximize(window);
                break;
            case SW_RESTORE:
                if (iconic) {
                    gtk_window_deiconify(window);
                } else if (zoomed) {
                    gtk_window_unmaximize(window);
                }
                break;
            default:
                break;
        }
        bool activate = cmdShow != SW_SHOWNOACTIVATE && cmdShow != SW_SHOWNA;
        gtk_window_set_focus_on_map(window, activate);
        // Showing raises the window; showing one that is already visible without activating
        // it keeps its place (a shadow below its dialog).
        if (activate || !wasVisible) {
            gtk_widget_show(win->widget);
        }
        // SW_RESTORE is reported as not iconic at once; the window-state event confirms it later.
        DeliverShowState(hwnd, true, cmdShow == SW_RESTORE ? false : iconic, zoomed);
        // Presenting would give a pop-up the keyboard, which pop-ups never take.
        if (activate && win->kind != WindowKind::Popup) {
            gtk_window_present(window);
        }
        if (win->kind == WindowKind::Popup && !win->popupActive) {
            // Pop-ups never take the keyboard; they are active until a press outside them
            // or until their owner loses the focus.
            win->popupActive = true;
            PostMessage(hwnd, WM_NCACTIVATE, TRUE, 0);
        }
        return wasVisible;
    }

    // Does nothing for other kinds or for a pop-up already inactive, so DeactivatePopupsExcept can
    // call it for every window.
    void DeactivatePopup(GtkWin& win) {
        if (win.kind == WindowKind::Popup && win.popupActive) {
            win.popupActive = false;
            PostMessage(win.hwnd, WM_NCACTIVATE, FALSE, 0);
        }
    }

    // An active pop-up of this thread whose focus is a visible native edit, or null.
    std::shared_ptr<GtkWin> PopupWithOpenEdit() {
        for (auto& window : WindowsOfThisThread()) {
            auto win = std::static_pointer_cast<GtkWin>(window);
            if (win->kind != WindowKind::Popup || !win->popupActive || !win->widget ||
                !gtk_widget_get_visible(win->widget) || !gtk_widget_get_window(win->widget)) {
                continue;
            }
            // A focus widget other than the area is a native edit; it must be drawable, so a
            // hidden edit does not count.
            GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(win->widget));
            if (focus && focus != win->area && gtk_widget_is_drawable(focus)) {
                return win;
            }
        }
        return nullptr;
    }

    // With no window holding the keyboard (no window manager, and a dialog just closed), the
    // focus follows the pointer: the owner loses it as the pointer goes into its own pop-up,
    // which must not end that pop-up. The active pop-up under the pointer then, or null.
    HWND PopupTakingPointerFocus() {
        for (auto& window : WindowsOfThisThread()) {
            auto win = std::static_pointer_cast<GtkWin>(window);
            GdkWindow* gdkWindow = win->widget ? gtk_widget_get_window(win->widget) : nullptr;
            if (win->kind != WindowKind::Popup || !win->popupActive || !gdkWindow ||
                !gdk_window_is_visible(gdkWindow) ||
                !X11KeyboardWithNoWindow(gdk_window_get_display(gdkWindow))) {
                continue;
            }
            GdkDevice* pointer = gdk_seat_get_pointer(
                gdk_display_get_default_seat(gdk_window_get_display(gdkWindow)));
            int x = -1, y = -1;
            // The position is relative to the pop-up; the −1 start values count as outside if
            // nothing is written.
            gdk_window_get_device_position(gdkWindow, pointer, &x, &y, nullptr);
            if (x >= 0 && y >= 0 && x < gdk_window_get_width(gdkWindow) &&
                y < gdk_window_get_height(gdkWindow)) {
                return win->hwnd;
            }
        }
        return nullptr;
    }

    // A press elsewhere or the owner losing the focus ends every open pop-up of the owner.
    void DeactivatePopupsExcept(HWND keep) {
        for (auto& window : WindowsOfThisThread()) {
            auto win = std::static_pointer_cast<GtkWin>(window);
            // `keep` may be null, as PopupTakingPointerFocus returns, and then every pop-up is
            // ended.
            if (win->hwnd != keep) {
                DeactivatePopup(*win);
            }
        }
    }

    // Sizes are clamped to 1, as in CreateWindow.
    BOOL MoveWindow(HWND hwnd, const CRect& rect, BOOL repaint) override {
        auto win = FindGtk(hwnd);
        if (!win || !win->widget) {
            return FALSE;
        }
        gtk_window_move(GTK_WINDOW(win->widget), rect.left, rect.top);
        gtk_window_resize(GTK_WINDOW(win->widget), std::max(1, rect.Width()),
                          std::max(1, rect.Height()));
        // Known at once; the desktop's confirmation follows as a configure event.
        DeliverGeometry(hwnd, rect);
        if (repaint) {
            // The whole client area is invalidated, and OnDraw repaints it when GTK asks.
            InvalidateRect(hwnd, nullptr, FALSE);
        }
        return TRUE;
    }

    // A desktop may move a window without a configure event (a compositor does for its X
    // clients), so the origin of a shown window is asked of the X server, on the thread that
    // owns the display; elsewhere, and for a hidden window, the last known place serves.
    BOOL ClientToScreen(HWND hwnd, POINT& pt) const override {
        POINT origin;
        if (!CurrentOrigin(hwnd, origin)) {
            return PlatformBase::ClientToScreen(hwnd, pt);
        }
        pt.x += origin.x;
        pt.y += origin.y;
        return TRUE;
    }

    BOOL ScreenToClient(HWND hwnd, POINT& pt) const override {
        POINT origin;
        if (!CurrentOrigin(hwnd, origin)) {
            return PlatformBase::ScreenToClient(hwnd, pt);
        }
        pt.x -= origin.x;
        pt.y -= origin.y;
        return TRUE;
    }

    // False sends callers to PlatformBase's stored rectangle: off the GTK thread, for an unknown
    // or unmapped window, or when there is no GdkWindow.
    bool CurrentOrigin(HWND hwnd, POINT& origin) const {
        if (std::this_thread::get_id() != gtkThread_) {
            return false;
        }
        auto win = FindGtk(hwnd);
        if (!win || !win->widget || !gtk_widget_get_mapped(win->widget)) {
            return false;
        }
        GdkWindow* gdkWindow = gtk_widget_get_window(win->widget);
        if (!gdkWindow) {
            return false;
        }
        gdk_window_get_origin(gdkWindow, &origin.x, &origin.y);
        return true;
    }

    // The window is presented, its GdkWindow is given the focus, and then the drawing area takes
    // the keyboard rather than any edit inside it.
    BOOL SetForegroundWindow(HWND hwnd) override {
        auto win = FindGtk(hwnd);
        if (!win || !win->widget) {
            return FALSE;
        }
        gtk_window_present_with_time(GTK_WINDOW(win->widget), GDK_CURRENT_TIME);
        if (GdkWindow* gdkWindow = gtk_widget_get_window(win->widget)) {
            gdk_window_focus(gdkWindow, GDK_CURRENT_TIME);
        }
        gtk_widget_grab_focus(win->area);
        return TRUE;
    }

    // The title is stored under the window's mutex because other threads may read it; then the GTK
    // title follows.
    BOOL SetWindowText(HWND hwnd, const std::wstring& title) override {
        auto win = FindGtk(hwnd);
        if (!win || !win->widget) {
            return FALSE;
        }
        {
            std::lock_guard lock(win->mutex);
            win->title = title;
        }
        gtk_window_set_title(GTK_WINDOW(win->widget), WideToUtf8(title).c_str());
        return TRUE;
    }

    BOOL SetKeepAbove(HWND hwnd, BOOL above) override {
        auto win = FindGtk(hwnd);
        if (!win || !win->widget) {
            return FALSE;
        }
        gtk_window_set_keep_above(GTK_WINDOW(win->widget), above);
        return TRUE;
    }

    // gdk_window_restack with FALSE puts the window just below its sibling; a window cannot be
    // placed below itself.
    BOOL PlaceBelow(HWND hwnd, HWND reference) override {
        auto win = FindGtk(hwnd);
        auto ref = FindGtk(reference);
        if (!win || !ref || !win->widget || !ref->widget || win == ref) {
            return FALSE;
        }
        GdkWindow* window = gtk_widget_get_window(win->widget);
        GdkWindow* sibling = gtk_widget_get_window(ref->widget);
        if (!window || !sibling) {
            return FALSE;
        }
        gdk_window_restack(window, sibling, FALSE);
        return TRUE;
    }

    // Grabbing all pointing devices on the area's window keeps motion and release events coming
    // while the pointer is outside it; capturing the same window again does not grab twice; the
    // earlier holder is returned, as in Win32.
    HWND SetCapture(HWND hwnd) override {
        HWND old = capture_;
        auto win = FindGtk(hwnd);
        if (!win || !win->area) {
            return old;
        }
        if (old == hwnd) {
            return old;
        }
        GdkWindow* gdkWindow = gtk_widget_get_window(win->area);
        GdkSeat* seat = gdk_display_get_default_seat(gdk_display_get_default());
        if (gdkWindow && seat) {
            gdk_seat_grab(seat, gdkWindow, GDK_SEAT_CAPABILITY_ALL_POINTING, FALSE, nullptr,
                          nullptr, nullptr, nullptr);
        }
        capture_ = hwnd;
        return old;
    }

    // Releasing with no capture succeeds at once; otherwise the grab ends and the earlier holder
    // gets WM_CAPTURECHANGED.
    BOOL ReleaseCapture() override {
        HWND old = capture_;
        if (!old) {
            return TRUE;
        }
        capture_ = nullptr;
        if (GdkSeat* seat = gdk_display_get_default_seat(gdk_display_get_default())) {
            gdk_seat_ungrab(seat);
        }
        PostMessage(old, WM_CAPTURECHANGED, 0, 0);
        return TRUE;
    }

    // A name the theme lacks gives a null cursor, and GDK then uses the parent window's cursor.
    BOOL SetCursor(HWND hwnd, CursorShape shape) override {
        auto win = FindGtk(hwnd);
        if (!win || !win->area) {
            return FALSE;
        }
        if (win->cursor == shape) {
            return TRUE;
        }
        win->cursor = shape;
        GdkWindow* gdkWindow = gtk_widget_get_window(win->area);
        if (!gdkWindow) {
            return FALSE;
        }
        GdkCursor* cursor = gdk_cursor_new_from_name(gdk_display_get_default(), CursorName(shape));
        gdk_window_set_cursor(gdkWindow, cursor);
        if (cursor) {
            g_object_unref(cursor);
        }
        return TRUE;
    }

    BOOL GetCursorPos(POINT& pt) const override {
        GdkSeat* seat = gdk_display_get_default_seat(gdk_display_get_default());
        GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
        if (!pointer) {
            return FALSE;
        }
        // The position is on the screen, because no screen is asked for.
        gdk_device_get_position(pointer, nullptr, &pt.x, &pt.y);
        return TRUE;
    }

    // The monitor is the window's, then the primary, then the first; with none at all the
    // rectangle is empty. The work area leaves out the desktop's panels.
    CRect GetWorkArea(HWND hwnd) const override {
        GdkDisplay* display = gdk_display_get_default();
        GdkMonitor* monitor = nullptr;
        auto win = FindGtk(hwnd);
        if (win && win->widget && gtk_widget_get_window(win->widget)) {
            monitor =
                gdk_display_get_monitor_at_window(display, gtk_widget_get_window(win->widget));
        }
        if (!monitor) {
            monitor = gdk_display_get_primary_monitor(display);
        }
        if (!monitor) {
            monitor = gdk_display_get_monitor(display, 0);
        }
        if (!monitor) {
            return {};
        }
        GdkRectangle area;
        gdk_monitor_get_workarea(monitor, &area);
        return {area.x, area.y, area.x + area.width, area.y + area.height};
    }

    // ---- painting ----

    bool SynthesisesPaint() const override { return false; }

    // The invalid rectangle is taken and cleared under the mutex, then only that area is queued
    // for GTK to redraw.
    void OnInvalidated(Window& base) override {
        auto& win = static_cast<GtkWin&>(base);
        CRect dirty;
        {
            std::lock_guard lock(win.mutex);
            dirty = win.invalid;
            win.invalid = CRect();
        }
        if (!dirty.IsRectEmpty() && win.area) {
            gtk_widget_queue_draw_area(win.area, dirty.left, dirty.top, dirty.Width(),
                                       dirty.Height());
        }
    }

    void PaintWindow(Window& base) override {
        // Painting happens when GTK asks (OnDraw); a WM_PAINT posted by hand asks for one.
        OnInvalidated(base);
    }

    // Processing updates at once makes OnDraw run before this returns, instead of at the next loop
    // iteration.
    BOOL UpdateWindow(HWND hwnd) override {
        auto win = FindGtk(hwnd);
        if (!win || !win->widget) {
            return FALSE;
        }
        OnInvalidated(*win);
        if (GdkWindow* gdkWindow = gtk_widget_get_window(win->widget)) {
            G_GNUC_BEGIN_IGNORE_DEPRECATIONS
            gdk_window_process_updates(gdkWindow, TRUE);
            G_GNUC_END_IGNORE_DEPRECATIONS
        }
        return TRUE;
    }

    BOOL IsCompositing() const override {
        return gdk_screen_is_composited(gdk_screen_get_default()) ? TRUE : FALSE;
    }

    // Refused for a window not made layered or an invalid surface; OnDraw later paints the stored
    // surface.
    BOOL UpdateLayeredWindow(HWND hwnd, const Bitmap& surface, const POINT* topLeft) override {
        auto win = FindGtk(hwnd);
        if (!win || !win->widget || !win->layered || !surface.IsValid()) {
            return FALSE;
        }
        win->layeredSurface = surface;
        AccessibleAreaChanged(win->area);
        CRect rect;
        GetWindowRect(hwnd, rect);
        if (!win->rgba) {
            // Without a compositor the alpha can only cut the window's outline.
            cairo_region_t* region = gdk_cairo_region_create_from_surface(
                static_cast<cairo_surface_t*>(win->layeredSurface.NativeSurface()));
            gtk_widget_shape_combine_region(win->widget, region);
            cairo_region_destroy(region);
        }
        // With a place given, the window moves there and takes the surface's size.
        if (topLeft) {
            MoveWindow(hwnd,
                       CRect(topLeft->x, topLeft->y, topLeft->x + surface.Width(),
                             topLeft->y + surface.Height()),
                       FALSE);
        } else if (rect.Width() != surface.Width() || rect.Height() != surface.Height()) {
            // Sized where it is: the place last known may be one the desktop has not taken
            // yet (a dialog just mapped), and moving there would undo the desktop's placing.
            gtk_window_resize(GTK_WINDOW(win->widget), surface.Width(), surface.Height());
            DeliverGeometry(hwnd, CRect(rect.left, rect.top, rect.left + surface.Width(),
                                        rect.top + surface.Height()));
        }
        // The whole area is redrawn, because the stored surface replaces every pixel.
        gtk_widget_queue_draw(win->area);
        return TRUE;
    }

    BOOL SetWindowAlpha(HWND hwnd, BYTE alpha) override {
        auto win = FindGtk(hwnd);
        if (!win || !win->widget) {
            return FALSE;
        }
        // Maps 0–255 to 0.0–1.0: 128 gives about 0.502.
        gtk_widget_set_opacity(win->widget, alpha / 255.0);
        return TRUE;
    }

    BOOL SetWindowRoundRegion(HWND hwnd, int diameter) override {
        auto win = FindGtk(hwnd);
        if (!win || !win->widget) {
            return FALSE;
        }
        // A negative diameter counts as 0, no rounding.
        win->roundRegion = std::max(0, diameter);
        ApplyRoundRegion(*win);
        return TRUE;
    }

    // Rounding 0 removes the shape, except on a layered window without RGBA, whose shape is cut
    // from its alpha. Otherwise the shape is built for the window's current size.
    void ApplyRoundRegion(GtkWin& win) {
        if (!win.widget) {
            return;
        }
        if (win.roundRegion == 0) {
            if (!win.layered) {
                gtk_widget_shape_combine_region(win.widget, nullptr);
            }
            return;
        }
        CRect rect;
        GetWindowRect(win.hwnd, rect);
        cairo_region_t* region = RoundRegion(rect.Width(), rect.Height(), win.roundRegion);
        gtk_widget_shape_combine_region(win.widget, region);
        cairo_region_destroy(region);
    }

    // ---- keyboard ----

    BOOL IsKeyHeld(int vk) const override {
        // The keyboard's own state, when it can be read: the desktop may take a shortcut
        // (Alt+F4) before the window sees it.
        if (std::this_thread::get_id() == gtkThread_) {
            // A negative answer means the X server could not say, and the key table decides.
            int held = X11KeyHeld(gdk_display_get_default(), vk);
            if (held >= 0) {
                return held ? TRUE : FALSE;
            }
        }
        return TableKeyHeld(vk) ? TRUE : FALSE;
    }

    // Returns the earlier focus, as in Win32; an unknown window leaves the focus where it was.
    HWND SetFocus(HWND hwnd) override {
        HWND old = GetFocus();
        auto win = FindGtk(hwnd);
        if (win && win->area) {
            gtk_widget_grab_focus(win->area);
        }
        return old;
    }

    // ---- the event loop ----

    void WaitForWork(Queue& queue, std::unique_lock<std::mutex>& lock,
                     std::optional<Clock::time_point> deadline) override {
        // Other threads block in PlatformBase's wait; the GTK thread must keep serving GTK, so it
        // blocks inside one GLib iteration instead.
        if (queue.thread != gtkThread_) {
            PlatformBase::WaitForWork(queue, lock, deadline);
            return;
        }
        GSource* timeout = nullptr;
        if (deadline) {
            // Rounding up keeps a deadline 0.4 ms away at 1 ms instead of 0, so the wait does not
            // end early and spin; a deadline already passed returns at once.
            auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now());
            if (left.count() <= 0) {
                return;
            }
            timeout = g_timeout_source_new(static_cast<guint>(left.count()));
            g_source_set_callback(
                timeout, [](gpointer) -> gboolean { return G_SOURCE_REMOVE; }, nullptr, nullptr);
            g_source_attach(timeout, g_main_context_default());
        }
        // The queue lock is released while GLib blocks, so other threads can post and call Wake.
        lock.unlock();
        g_main_context_iteration(g_main_context_default(), TRUE);
        lock.lock();
        if (timeout) {
            // The timeout source is destroyed in case it has not fired, then the reference this
            // code holds is dropped.
            g_source_destroy(timeout);
            g_source_unref(timeout);
        }
    }

    void Wake(Queue& queue) override {
        PlatformBase::Wake(queue);
        if (queue.thread == gtkThread_) {
            // Safe from any thread; an iteration that has not started yet returns at once.
            g_main_context_wakeup(g_main_context_default());
        }
    }

    // Dispatches whatever GTK has ready without blocking; queues of other threads do nothing here.
    void PollNative(Queue& queue) override {
        if (queue.thread == gtkThread_) {
            g_main_context_iteration(g_main_context_default(), FALSE);
        }
    }

    bool BeginNativeMoveDrag(Window& base) override {
        auto& win = static_cast<GtkWin&>(base);
        if (!win.widget) {
            return false;
        }
        // The pointer grab is released first, so the move is not held back by this window's grab.
        if (capture_ == win.hwnd) {
            ReleaseCapture();
        }
        // The desktop moves the window for the press's button until its release; without a
        // window manager GDK moves it itself, following the pointer.
        gtk_window_begin_move_drag(GTK_WINDOW(win.widget), static_cast<gint>(win.lastButton),
                                   static_cast<int>(win.lastPressRootX),
                                   static_cast<int>(win.lastPressRootY), win.lastPressTime);
        return true;
    }

    BOOL SetWindowIcon(HWND hwnd, const Bitmap& large, const Bitmap& small) override {
        auto win = FindGtk(hwnd);
        if (!win || !win->widget || !large.IsValid() || !small.IsValid()) {
            return FALSE;
        }
        GList* icons = nullptr;
        // Both bitmaps are needed; each pixbuf in the list holds a reference that g_list_free_full
        // drops after GTK has taken its own.
        for (const Bitmap* bitmap : {&large, &small}) {
            if (GdkPixbuf* pixbuf = PixbufOf(*bitmap)) {
                icons = g_list_append(icons, pixbuf);
            }
        }
        gtk_window_set_icon_list(GTK_WINDOW(win->widget), icons);
        g_list_free_full(icons, g_object_unref);
        return TRUE;
    }

    UINT GetCaretBlinkTime() const override {
        gboolean blink = TRUE;
        // 1200 ms and blinking are used when no settings exist; a cycle of 1200 gives 600 ms per
        // phase, at least 10 ms, and 0 means no blinking.
        int cycle = 1200;
        if (GtkSettings* settings = gtk_settings_get_default()) {
            g_object_get(settings, "gtk-cursor-blink", &blink, "gtk-cursor-blink-time", &cycle,
                         nullptr);
        }
        // The desktop's time is a whole cycle, on and off.
        return blink && cycle > 0 ? static_cast<UINT>(std::max(cycle / 2, 10)) : 0;
    }

    BOOL RegisterDropTarget(HWND hwnd, DropTarget* target) override {
        auto win = FindGtk(hwnd);
        if (!win || !win->area) {
            return FALSE;
        }
        win->dropTarget = target;
        win->dropsPending = false;
        // A null target ends drops on the window and cancels any pending ones.
        if (!target) {
            gtk_drag_dest_unset(win->area);
            return TRUE;
        }
        // The file targets ask the session bus for the document portal (a round trip, or a
        // bus to start): nothing can be dropped on a window not yet drawn, so its first frame
        // does not wait for that.
        if (!win->drawn) {
            win->dropsPending = true;
            return TRUE;
        }
        AcceptDrops(*win);
        return TRUE;
    }

    static void AcceptDrops(GtkWin& win) {
        // Pictures first: a drag that offers both is taken as its picture.
        gtk_drag_dest_set(win.area, static_cast<GtkDestDefaults>(0), nullptr, 0,
                          static_cast<GdkDragAction>(GDK_ACTION_COPY | GDK_ACTION_MOVE));
        gtk_drag_dest_add_image_targets(win.area);
        gtk_drag_dest_add_uri_targets(win.area);
    }

    // Scheduled from each window's first frame; it runs from idle, after that frame has gone out.
    static gboolean StartBridgeAfterFrame(gpointer) {
        StartAccessibilityBridge();
        return G_SOURCE_REMOVE;
    }

    // After the frame that was just drawn has gone out.
    static gboolean AcceptPendingDrops(gpointer data) {
        // Everything is checked again, because the target may have been removed or the window
        // closed between scheduling and this idle call.
        auto win = Lookup(data);
        if (win && win->area && win->dropTarget && win->dropsPending) {
            win->dropsPending = false;
            AcceptDrops(*win);
        }
        return G_SOURCE_REMOVE;
    }

    // Only picture targets are offered; the drag starts with button 1, and −1 coordinates mean the
    // pointer's current place. A capture is released first so the drag's own grab is not
    // contested.
    BOOL BeginDrag(HWND hwnd, const Bitmap& image, DWORD allowedEffects) override {
        auto win = FindGtk(hwnd);
        const GdkDragAction actions = ActionsOf(allowedEffects);
        if (!win || !win->area || !image.IsValid() || actions == 0) {
            return FALSE;
        }
        if (capture_) {
            ReleaseCapture();
        }
        win->dragImage = image;
        GtkTargetList* targets = gtk_target_list_new(nullptr, 0);
        gtk_target_list_add_image_targets(targets, 0, TRUE);
        GdkDragContext* context =
            gtk_drag_begin_with_coordinates(win->area, targets, actions, 1, nullptr, -1, -1);
        gtk_target_list_unref(targets);
        if (!context) {
            return FALSE;
        }
        // The picture follows the pointer, centred on it: GTK takes the hot spot from the
        // surface's device offset.
        cairo_surface_t* icon =
            cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.Width(), image.Height());
        cairo_t* cr = cairo_create(icon);
        cairo_set_source_surface(cr, static_cast<cairo_surface_t*>(image.NativeSurface()), 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        // A 64×48 picture gets offset (−32, −24), which puts its centre under the pointer.
        cairo_surface_set_device_offset(icon, -image.Width() / 2.0, -image.Height() / 2.0);
        gtk_drag_set_icon_surface(context, icon);
        cairo_surface_destroy(icon);
        return TRUE;
    }

    std::unique_ptr<NativeEdit> CreateNativeEdit(HWND host, const NativeEditStyle& style,
                                                 NativeEditListener* listener) override {
        auto win = FindGtk(host);
        if (!win || !win->overlay) {
            return nullptr;
        }
        // The edit goes on the overlay, above the drawing area.
        return CreateGtkEdit(win->overlay, style, listener);
    }

    std::wstring ChooseFile(HWND owner, const FileDialogDesc& desc) override {
        auto win = FindGtk(owner);
        // An unknown owner leaves the chooser without a parent window.
        return RunGtkFileDialog(win ? win->widget : nullptr, desc);
    }

    void* WidgetOf(HWND hwnd) const {
        auto win = FindGtk(hwnd);
        return win ? win->widget : nullptr;
    }

private:
    // Null when the current platform is not a GtkPlatform; Lookup then finds no window.
    static GtkPlatform* Self() { return dynamic_cast<GtkPlatform*>(&Platform::Current()); }

    // The signal data is the HWND itself, so a window no longer registered gives null and the
    // callbacks return early.
    static std::shared_ptr<GtkWin> Lookup(gpointer data) {
        GtkPlatform* self = Self();
        return self ? self->FindGtk(reinterpret_cast<HWND>(data)) : nullptr;
    }

    static gboolean OnDraw(GtkWidget*, cairo_t* cr, gpointer data) {
        auto win = Lookup(data);
        if (!win || !win->area) {
            return FALSE;
        }
        int width = gtk_widget_get_allocated_width(win->area);
        int height = gtk_widget_get_allocated_height(win->area);
        // A layered window shows its stored surface exactly, or full transparency when none exists
        // yet; returning TRUE stops further drawing.
        if (win->layered) {
            cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
            if (win->layeredSurface.IsValid()) {
                cairo_set_source_surface(
                    cr, static_cast<cairo_surface_t*>(win->layeredSurface.NativeSurface()), 0, 0);
            } else {
                cairo_set_source_rgba(cr, 0, 0, 0, 0);
            }
            cairo_paint(cr);
            return TRUE;
        }
        GdkRectangle clip;
        // An empty clip rectangle means there is nothing to paint.
        if (!gdk_cairo_get_clip_rectangle(cr, &clip)) {
            return TRUE;
        }
        CRect update(clip.x, clip.y, clip.x + clip.width, clip.y + clip.height);
        // When the size changes, the back bitmap is made again with the old pixels at the top left
        // and the whole area repainted: going from 300×200 to 400×200 copies the old 300×200 and
        // updates 0,0–400,200.
        if (win->back.Width() != width || win->back.Height() != height) {
            Bitmap resized(width, height);
            if (win->back.IsValid()) {
                resized.CopyFrom(win->back, win->back.Bounds(), 0, 0);
            }
            win->back = std::move(resized);
            update = CRect(0, 0, width, height);
        }
        // Without a valid bitmap or a window procedure, nothing is painted.
        if (!win->back.IsValid() || !win->proc) {
            return TRUE;
        }
        AccessibleAreaChanged(win->area);
        {
            Canvas canvas(win->back);
            // Clipping to the update rectangle keeps the WM_PAINT handler from drawing outside it.
            canvas.IntersectClip(update);
            PaintContext context{update, &canvas};
            win->proc->HandleMessage(win->hwnd, WM_PAINT, 0, reinterpret_cast<LPARAM>(&context));
        }
        // Only the update rectangle is copied from the back bitmap, replacing what is there.
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(cr, static_cast<cairo_surface_t*>(win->back.NativeSurface()), 0,
                                 0);
        cairo_rectangle(cr, update.left, update.top, update.Width(), update.Height());
        cairo_fill(cr);
        // Drop targets and the accessibility bridge wait for idle, so neither delays this first
        // frame.
        if (!win->drawn) {
            win->drawn = true;
            if (win->dropsPending) {
                g_idle_add(AcceptPendingDrops, data);
            }
            g_idle_add(StartBridgeAfterFrame, nullptr);
        }
        return TRUE;
    }

    static gboolean OnMotion(GtkWidget*, GdkEventMotion* event, gpointer data) {
        auto win = Lookup(data);
        if (!win) {
            return FALSE;
        }
        // floor, not truncation, keeps pointer positions left of or above the area negative under
        // a capture: −0.5 becomes −1, not 0.
        POINT pt{static_cast<int>(std::floor(event->x)), static_cast<int>(std::floor(event->y))};
        Self()->DeliverMouse(win->hwnd, WM_MOUSEMOVE, MouseKeys(event->state), pt);
        // Asks GDK for the next motion event, which is needed when motion hints compress motion
        // events.
        gdk_event_request_motions(event);
        return TRUE;
    }

    static gboolean OnButtonPress(GtkWidget*, GdkEventButton* event, gpointer data) {
        auto win = Lookup(data);
        GtkPlatform* self = Self();
        // Returning TRUE swallows GDK's own double and triple press events.
        if (!win || event->type != GDK_BUTTON_PRESS) {
            return TRUE;  // GDK's own double and triple presses: we count clicks ourselves
        }
        self->DeactivatePopupsExcept(win->hwnd);
        if (win->kind != WindowKind::Popup) {
            // Pop-ups do not take the keyboard when clicked.
            gtk_widget_grab_focus(win->area);
        }
        GtkSettings* settings = gtk_widget_get_settings(win->area);
        int doubleTime = 400;
        // 400 ms and 5 px stand when the settings give nothing.
        int doubleDistance = 5;
        g_object_get(settings, "gtk-double-click-time", &doubleTime, "gtk-double-click-distance",
                     &doubleDistance, nullptr);
        // A press at t = 1000 and a second press of the same button at t = 1300 within 5 px is a
        // double; a third at t = 1500 is not, because lastWasDouble is set, and it starts a new
        // pair.
        bool isDouble = !win->lastWasDouble && win->lastButton == event->button &&
                        event->time - win->lastPressTime <= static_cast<guint32>(doubleTime) &&
                        std::abs(event->x - win->lastPressX) <= doubleDistance &&
                        std::abs(event->y - win->lastPressY) <= doubleDistance;
        // Each press is recorded, even one whose button gets no message below, so
        // BeginNativeMoveDrag has the latest button, place and time.
        win->lastButton = event->button;
        win->lastPressTime = event->time;
        win->lastPressX = event->x;
        win->lastPressY = event->y;
        win->lastPressRootX = event->x_root;
        win->lastPressRootY = event->y_root;
        win->lastWasDouble = isDouble;
        UINT msg = 0;
        switch (event->button) {
            case 1:
                msg = isDouble ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN;
                break;
            case 3:
                msg = isDouble ? WM_RBUTTONDBLCLK : WM_RBUTTONDOWN;
                break;
            case 2:
                msg = WM_MBUTTONDOWN;
                break;
            case 8:
            case 9:
                msg = WM_XBUTTONDOWN;
                break;
            default:
                return TRUE;
        }
        POINT pt{static_cast<int>(std::floor(event->x)), static_cast<int>(std::floor(event->y))};
        // GDK's state is from before the press, so the pressed button's own flag is added; side
        // buttons also put their XBUTTON value in the high word.
        self->DeliverMouse(
            win->hwnd, msg,
            MouseKeys(event->state) | ButtonFlag(event->button) | SideButton(event->button), pt);
        return TRUE;
    }

    static gboolean OnButtonRelease(GtkWidget*, GdkEventButton* event, gpointer data) {
        auto win = Lookup(data);
        if (!win) {
            return TRUE;
        }
        // SideButton is non-zero only for buttons 8 and 9.
        UINT msg = event->button == 1          ? WM_LBUTTONUP
                   : event->button == 3        ? WM_RBUTTONUP
                   : event->button == 2        ? WM_MBUTTONUP
                   : SideButton(event->button) ? WM_XBUTTONUP
                                               : 0;
        if (msg == 0) {
            return TRUE;
        }
        POINT pt{static_cast<int>(std::floor(event->x)), static_cast<int>(std::floor(event->y))};
        // GDK's state still holds the button being released, so its flag is removed: releasing the
        // left button with the right held gives MK_RBUTTON only.
        Self()->DeliverMouse(
            win->hwnd, msg,
            (MouseKeys(event->state) & ~ButtonFlag(event->button)) | SideButton(event->button), pt);
        return TRUE;
    }

    // Only discrete up and down steps count, each ±WHEEL_DELTA; every other direction, smooth
    // scrolling included, is ignored. The point passed on is a screen point.
    static gboolean OnScroll(GtkWidget*, GdkEventScroll* event, gpointer data) {
        auto win = Lookup(data);
        if (!win) {
            return TRUE;
        }
        int delta = 0;
        if (event->direction == GDK_SCROLL_UP) {
            delta = WHEEL_DELTA;
        } else if (event->direction == GDK_SCROLL_DOWN) {
            delta = -WHEEL_DELTA;
        } else {
            return TRUE;
        }
        POINT screen{static_cast<int>(std::floor(event->x_root)),
                     static_cast<int>(std::floor(event->y_root))};
        Self()->DeliverWheel(win->hwnd, delta, MouseKeys(event->state), screen);
        return TRUE;
    }

    static gboolean OnLeave(GtkWidget*, GdkEventCrossing* event, gpointer data) {
        auto win = Lookup(data);
        // Crossings into a child window, and those caused by grabs, are not real leaves.
        if (win && event->detail != GDK_NOTIFY_INFERIOR && event->mode == GDK_CROSSING_NORMAL) {
            Self()->DeliverPointerLeave(win->hwnd);
        }
        return FALSE;
    }

    static gboolean OnGrabBroken(GtkWidget*, GdkEvent*, gpointer data) {
        auto win = Lookup(data);
        GtkPlatform* self = Self();
        // The grab is already gone, so only the recorded capture is cleared, and the window hears
        // WM_CAPTURECHANGED as it would from ReleaseCapture.
        if (win && self->capture_ == win->hwnd) {
            self->capture_ = nullptr;
            self->PostMessage(win->hwnd, WM_CAPTURECHANGED, 0, 0);
        }
        return FALSE;
    }

    static gboolean OnDragMotion(GtkWidget* widget, GdkDragContext* context, gint x, gint y,
                                 guint time, gpointer data) {
        auto win = Lookup(data);
        // Without a target, FALSE tells GTK that this widget takes no drop here.
        if (!win || !win->dropTarget) {
            return FALSE;
        }
        DWORD effect = DROPEFFECT_NONE;
        // A null list means the widget's own target list; GDK_NONE means no offered type matches,
        // and the answer stays no action.
        if (gtk_drag_dest_find_target(widget, context, nullptr) != GDK_NONE) {
            const DWORD allowed = EffectsOf(gdk_drag_context_get_actions(context));
            // The target's answer is masked with what the source allows.
            effect = win->dropTarget->OnDragOver(POINT{x, y}, allowed) & allowed;
        }
        // One action: copy when the target takes either.
        const GdkDragAction action = (effect & DROPEFFECT_COPY)   ? GDK_ACTION_COPY
                                     : (effect & DROPEFFECT_MOVE) ? GDK_ACTION_MOVE
                                                                  : static_cast<GdkDragAction>(0);
        gdk_drag_status(context, action, time);
        return TRUE;
    }

    static void OnDragLeave(GtkWidget*, GdkDragContext*, guint, gpointer data) {
        auto win = Lookup(data);
        if (win && win->dropTarget) {
            win->dropTarget->OnDragLeave();
        }
    }

    static gboolean OnDragDrop(GtkWidget* widget, GdkDragContext* context, gint x, gint y,
                               guint time, gpointer data) {
        auto win = Lookup(data);
        if (!win || !win->dropTarget) {
            return FALSE;
        }
        GdkAtom target = gtk_drag_dest_find_target(widget, context, nullptr);
        if (target == GDK_NONE) {
            gtk_drag_finish(context, FALSE, FALSE, time);
            return TRUE;
        }
        // The point is kept for OnDragDataReceived, which finishes the drop once the requested
        // data has come.
        win->dropPoint = POINT{x, y};
        gtk_drag_get_data(widget, context, target, time);
        return TRUE;
    }

    static void OnDragDataReceived(GtkWidget*, GdkDragContext* context, gint, gint,
                                   GtkSelectionData* selection, guint, guint time, gpointer data) {
        auto win = Lookup(data);
        if (!win || !win->dropTarget) {
            gtk_drag_finish(context, FALSE, FALSE, time);
            return;
        }
        DropData dropped;
        // A picture and file URIs can both come; both are passed on.
        if (GdkPixbuf* pixbuf = gtk_selection_data_get_pixbuf(selection)) {
            dropped.image = BitmapOf(pixbuf);
            g_object_unref(pixbuf);
        }
        if (gchar** uris = gtk_selection_data_get_uris(selection)) {
            for (gchar** uri = uris; *uri; ++uri) {
                // Only local file URIs convert to paths; any other URI fails the conversion and is
                // skipped.
                if (gchar* path = g_filename_from_uri(*uri, nullptr, nullptr)) {
                    dropped.files.push_back(CString::FromUtf8(path));
                    g_free(path);
                }
            }
            g_strfreev(uris);
        }
        // The target is asked only when something usable came; delete is FALSE, so the source is
        // never asked to delete its data, even for a move.
        const bool taken = (dropped.image.IsValid() || !dropped.files.empty()) &&
                           win->dropTarget->OnDropData(win->dropPoint, dropped);
        gtk_drag_finish(context, taken, FALSE, time);
    }

    static void OnDragDataGet(GtkWidget*, GdkDragContext*, GtkSelectionData* selection, guint,
                              guint, gpointer data) {
        auto win = Lookup(data);
        if (!win) {
            return;
        }
        // An invalid drag picture gives no pixbuf, and the selection is left unset.
        if (GdkPixbuf* pixbuf = PixbufOf(win->dragImage)) {
            gtk_selection_data_set_pixbuf(selection, pixbuf);
            g_object_unref(pixbuf);
        }
    }

    static gboolean OnKey(GtkWidget* widget, GdkEventKey* event, gpointer data) {
        auto win = Lookup(data);
        if (!win) {
            return FALSE;
        }
        GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(widget));
        // FALSE lets GTK's default handling deliver the key to the focused edit.
        if (focus && focus != win->area) {
            return FALSE;  // a native edit has the keyboard
        }
        if (win->kind != WindowKind::Popup) {
            if (auto popup = Self()->PopupWithOpenEdit()) {
                // The keys belong to the edit open in an active pop-up (the profile list's
                // renaming): the desktop gives pop-ups no keyboard, so they are handed on.
                GdkEvent* copy = gdk_event_copy(reinterpret_cast<GdkEvent*>(event));
                // The copy is retargeted at the pop-up's GdkWindow, dropping the old window
                // reference and taking a new one, then sent to the pop-up, which passes it to its
                // focused edit.
                g_object_unref(copy->key.window);
                copy->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(popup->widget)));
                gtk_widget_event(popup->widget, copy);
                gdk_event_free(copy);
                return TRUE;
            }
        }
        bool down = event->type == GDK_KEY_PRESS;
        // The key's first level gives the code, whatever the modifiers and the layout.
        guint base = event->keyval;
        GdkKeymap* keymap = gdk_keymap_get_for_display(gtk_widget_get_display(widget));
        guint plain = 0;
        // Looking the hardware key up with no modifiers in group 0 gives the first level: Shift+1
        // has keyval "exclam" but plain "1", so the code is that of 1. The plain value is used
        // only when it maps to a code.
        if (gdk_keymap_translate_keyboard_state(keymap, event->hardware_keycode,
                                                static_cast<GdkModifierType>(0), 0, &plain, nullptr,
                                                nullptr, nullptr) &&
            KeyvalToVirtualKey(plain) != 0) {
            base = plain;
        }
        int vk = KeyvalToVirtualKey(base);
        if (vk == 0) {
            vk = KeyvalToVirtualKey(event->keyval);
        }
        if (vk == 0) {
            return FALSE;
        }
        char32_t ch = 0;
        // Keys with Ctrl or Alt held carry no character, so shortcuts do not type text; releases
        // never carry one.
        if (down && !(event->state & (GDK_CONTROL_MASK | GDK_MOD1_MASK))) {
            ch = gdk_keyval_to_unicode(event->keyval);
        }
        // The modifiers as they were at this key, whenever the window reads it; a modifier's
        // own press or release counts as the state after it.
        HeldModifiers held{(event->state & GDK_SHIFT_MASK) != 0,
                           (event->state & GDK_CONTROL_MASK) != 0,
                           (event->state & GDK_MOD1_MASK) != 0};
        // For a modifier key the state from before the event is overridden: pressing Shift gives
        // shift = true, and releasing it gives false.
        switch (vk) {
            case VK_SHIFT:
            case VK_LSHIFT:
            case VK_RSHIFT:
                held.shift = down;
                break;
            case VK_CONTROL:
            case VK_LCONTROL:
            case VK_RCONTROL:
                held.ctrl = down;
                break;
            case VK_MENU:
            case VK_LMENU:
            case VK_RMENU:
                held.alt = down;
                break;
            default:
                break;
        }
        // X keycodes are the kernel's input codes plus 8, so 38 becomes 30.
        Self()->DeliverKey(win->hwnd, vk, down, ch, static_cast<int>(event->hardware_keycode) - 8,
                           held);
        return TRUE;
    }

    static gboolean OnConfigure(GtkWidget* widget, GdkEventConfigure* event, gpointer data) {
        auto win = Lookup(data);
        if (!win) {
            return FALSE;
        }
        CRect old;
        // The old rectangle gives the fallback place and shows whether the size changed.
        Self()->GetWindowRect(win->hwnd, old);
        // A window not shown yet goes where it was last asked to when it is mapped: until then
        // the server still has it where it was made (the corner), and a late size change must
        // not bring that back.
        int x = old.left;
        int y = old.top;
        GdkWindow* gdkWindow = gtk_widget_get_window(widget);
        if (gdkWindow && gtk_widget_get_mapped(widget)) {
            gdk_window_get_origin(gdkWindow, &x, &y);
        }
        // The size comes from the event; the place comes from the X server for a mapped window,
        // and is the last known place otherwise.
        Self()->DeliverGeometry(win->hwnd, CRect(x, y, x + event->width, y + event->height));
        // The shape depends on the size, so it is rebuilt only when the size changes.
        if (win->roundRegion && (old.Width() != event->width || old.Height() != event->height)) {
            Self()->ApplyRoundRegion(*win);
        }
        return FALSE;
    }

    static gboolean OnWindowState(GtkWidget* widget, GdkEventWindowState* event, gpointer data) {
        auto win = Lookup(data);
        if (win) {
            auto state = event->new_window_state;
            // The iconified and maximized bits come from the event; visibility comes from the
            // widget.
            Self()->DeliverShowState(win->hwnd, gtk_widget_get_visible(widget),
                                     (state & GDK_WINDOW_STATE_ICONIFIED) != 0,
                                     (state & GDK_WINDOW_STATE_MAXIMIZED) != 0);
        }
        return FALSE;
    }

    static gboolean OnFocus(GtkWidget*, GdkEventFocus* event, gpointer data) {
        auto win = Lookup(data);
        GtkPlatform* self = Self();
        if (!win) {
            return FALSE;
        }
        bool in = event->in != 0;
        if (!in) {
            // Losing the focus ends the pop-ups, except the one the pointer has just entered when
            // no window holds the keyboard.
            self->DeactivatePopupsExcept(self->PopupTakingPointerFocus());
        }
        self->DeliverActivation(win->hwnd, in);
        self->DeliverFocus(win->hwnd, in);
        return FALSE;
    }

    static gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer data) {
        if (auto win = Lookup(data)) {
            Self()->DeliverCloseRequest(win->hwnd);
        }
        return TRUE;  // the toolkit decides whether the window goes
    }

    // Compared with the calling thread before any GTK or X call that must run on the display's
    // thread.
    std::thread::id gtkThread_;
};

}  // namespace

std::unique_ptr<Platform> CreateGtkPlatform() {
    // Runs once per process: later calls reuse the result, so a failed start keeps giving null.
    static bool initialised = [] {
        // Pop-ups and message boxes are placed in screen coordinates, which only X11 allows:
        // under Wayland the window goes through XWayland, whatever GDK_BACKEND says. The
        // variable is put back once the display is open, so that what we start keeps it.
        gdk_set_allowed_backends("x11");
        // The earlier value is saved before being overwritten, so it can be put back afterwards.
        const char* asked = g_getenv("GDK_BACKEND");
        const std::optional<std::string> backend =
            asked ? std::optional<std::string>(asked) : std::nullopt;
        g_setenv("GDK_BACKEND", "x11", TRUE);
        // Everything is drawn with Cairo: without this GDK loads the OpenGL stack at start to
        // pick its visuals, which doubles the memory and adds a tenth of a second to the first
        // frame. A setting of the user's own stays.
        g_setenv("GDK_GL", "disable", FALSE);
        HoldAccessibilityBridge();
        // gtk_init_check returns false instead of ending the process when no display can be
        // opened.
        const bool started = gtk_init_check(nullptr, nullptr) != FALSE;
        ReleaseAccessibilityBridge();
        if (backend) {
            g_setenv("GDK_BACKEND", backend->c_str(), TRUE);
        } else {
            g_unsetenv("GDK_BACKEND");
        }
        return started;
    }();
    if (!initialised) {
        return nullptr;
    }
    return std::make_unique<GtkPlatform>();
}

// Null when the current platform is not GTK or the HWND is unknown.
void* GetGtkWindowWidget(HWND hwnd) {
    auto* platform = dynamic_cast<GtkPlatform*>(&Platform::Current());
    return platform ? platform->WidgetOf(hwnd) : nullptr;
}

}  // namespace Quorl

#pragma once

// A person at the desktop's file chooser, for tests on the virtual X display.
#include <string>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace Quorl::Testing {

// The newest shown file chooser, or with `question` the newest shown message dialog (such as
// the chooser's question before a file is replaced).
inline GtkWidget* MappedDialog(bool question) {
    GList* windows = gtk_window_list_toplevels();
    GtkWidget* found = nullptr;
    for (GList* item = windows; item; item = item->next) {
        auto* widget = GTK_WIDGET(item->data);
        const bool kind =
            question ? GTK_IS_MESSAGE_DIALOG(widget) : GTK_IS_FILE_CHOOSER_DIALOG(widget);
        if (kind && gtk_widget_get_mapped(widget)) {
            found = widget;
        }
    }
    g_list_free(windows);
    return found;
}

// Plays a person at the desktop's file chooser while it runs modally: waits for it to show,
// puts the pointer over it and types what is given, ending with Return or Escape.
class FileChooserPerson {
public:
    FileChooserPerson(_XDisplay* display, std::string typed, KeySym last)
        : display_(display), typed_(std::move(typed)), last_(last) {
        source_ = g_timeout_add(100, &FileChooserPerson::Step, this);
    }
    ~FileChooserPerson() {
        if (source_) {
            g_source_remove(source_);
        }
    }
    bool SawDialog() const { return sawDialog_; }
    const std::string& Title() const { return title_; }
    const std::string& Filter() const { return filter_; }

private:
    void Key(KeySym sym) {
        const bool shifted = sym == XK_underscore;
        if (shifted) {
            XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, XK_Shift_L), True, CurrentTime);
        }
        XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, sym), True, CurrentTime);
        XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, sym), False, CurrentTime);
        if (shifted) {
            XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, XK_Shift_L), False, CurrentTime);
        }
        XFlush(display_);
    }

    static gboolean Step(gpointer data) {
        auto* self = static_cast<FileChooserPerson*>(data);
        GtkWidget* dialog = MappedDialog(false);
        if (!dialog) {
            return G_SOURCE_CONTINUE;
        }
        if (self->typedAt_ > 0) {
            return self->AgainIfUnheard(dialog);
        }
        if (!self->sawDialog_) {
            self->sawDialog_ = true;
            self->title_ = gtk_window_get_title(GTK_WINDOW(dialog));
            if (GtkFileFilter* filter = gtk_file_chooser_get_filter(GTK_FILE_CHOOSER(dialog))) {
                self->filter_ = gtk_file_filter_get_name(filter);
            }
            gtk_window_present(GTK_WINDOW(dialog));
            int x = 0, y = 0;
            gtk_window_get_position(GTK_WINDOW(dialog), &x, &y);
            XTestFakeMotionEvent(self->display_, -1, x + 60, y + 60, CurrentTime);
            XFlush(self->display_);
            return G_SOURCE_CONTINUE;  // typing starts once it has the keyboard
        }
        if (!gtk_window_has_toplevel_focus(GTK_WINDOW(dialog))) {
            // Never left open: a dialog that does not get the keyboard is cancelled, and the
            // test sees the typed path missing.
            // Without a window manager nobody hands the new window the keyboard: the person
            // clicks into it, which is what this does.
            XSetInputFocus(self->display_, GDK_WINDOW_XID(gtk_widget_get_window(dialog)),
                           RevertToParent, CurrentTime);
            XFlush(self->display_);
            if (++self->waited_ > 100) {
                gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
                self->source_ = 0;
                return G_SOURCE_REMOVE;
            }
            return G_SOURCE_CONTINUE;
        }
        // Select all of the name field first: typing then replaces the suggested name whole.
        XTestFakeKeyEvent(self->display_, XKeysymToKeycode(self->display_, XK_Control_L), True,
                          CurrentTime);
        self->Key(XK_a);
        XTestFakeKeyEvent(self->display_, XKeysymToKeycode(self->display_, XK_Control_L), False,
                          CurrentTime);
        for (char c : self->typed_) {
            const char name[2] = {c, 0};
            self->Key(c == '/'   ? XK_slash
                      : c == '.' ? XK_period
                      : c == '_' ? XK_underscore
                                 : XStringToKeysym(name));
        }
        self->Key(self->last_);
        self->typedAt_ = self->steps_;
        self->typedInto_ = dialog;
        return G_SOURCE_CONTINUE;
    }

    // The chooser's name completion can take the first Return for itself: a person who sees
    // the dialog still open, its question not asked, presses the key again.
    gboolean AgainIfUnheard(GtkWidget* dialog) {
        if (MappedDialog(true) != nullptr) {
            asked_ = true;
        }
        if (dialog != typedInto_ || asked_ || last_ != XK_Return || ++steps_ - typedAt_ < 10 ||
            retries_ >= 3) {
            return G_SOURCE_CONTINUE;
        }
        if (gtk_window_has_toplevel_focus(GTK_WINDOW(dialog))) {
            Key(last_);
            typedAt_ = steps_;
            ++retries_;
        }
        return G_SOURCE_CONTINUE;
    }
    _XDisplay* display_;
    std::string typed_;
    KeySym last_;
    guint source_ = 0;
    bool sawDialog_ = false;
    int waited_ = 0;
    int steps_ = 1;    // steps counted once the name is typed
    int typedAt_ = 0;  // the step the key was last pressed at; 0 before the typing
    GtkWidget* typedInto_ = nullptr;
    int retries_ = 0;
    bool asked_ = false;  // the chooser asked a question: the key was heard
    std::string title_, filter_;
};

}  // namespace Quorl::Testing

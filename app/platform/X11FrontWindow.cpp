#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gdk/gdk.h>
#include <gdk/gdkx.h>
#include <glib-unix.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "app/platform/FrontWindow.h"
#include "quorl/core/Utf8.h"

namespace {

// The executable's name of a process; its short command name when the executable is not ours
// to read (another user's process).
std::wstring ExecutableName(long pid) {
    const std::string folder = "/proc/" + std::to_string(pid);
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink(folder + "/exe", ec);
    if (!ec) {
        return Quorl::Utf8ToWide(exe.filename().string());
    }
    std::string comm;
    std::getline(std::ifstream(folder + "/comm"), comm);
    return Quorl::Utf8ToWide(comm);
}

// X errors on our connection (a window gone between the event and the question) are not the
// program's end.
int IgnoreXError(Display*, XErrorEvent*) {
    return 0;
}

// The requests of a scope answered, their errors ignored. Xlib's error handler is the process's
// one: the UI thread, which GDK shares, sets and restores it.
class IgnoredErrors {
public:
    explicit IgnoredErrors(Display* display)
        : display_(display), previous_(XSetErrorHandler(IgnoreXError)) {}
    ~IgnoredErrors() {
        XSync(display_, False);
        XSetErrorHandler(previous_);
    }
    IgnoredErrors(const IgnoredErrors&) = delete;
    IgnoredErrors& operator=(const IgnoredErrors&) = delete;

private:
    Display* display_;
    int (*previous_)(Display*, XErrorEvent*);
};

// A connection of its own to the desktop's display, so that the root window's event mask is
// ours alone (GDK sets its own on its connection as it needs), watched by the default main
// context: the property change wakes the loop, nothing else does.
class X11FrontWindow : public FrontWindowSource {
public:
    ~X11FrontWindow() override {
        if (watch_ != 0) {
            g_source_remove(watch_);
        }
        if (display_ != nullptr) {
            XCloseDisplay(display_);
        }
    }

    bool Start(Listener listener) override {
        GdkDisplay* desktop = gdk_display_get_default();
        if (desktop == nullptr || !GDK_IS_X11_DISPLAY(desktop)) {
            return false;
        }
        display_ = XOpenDisplay(gdk_display_get_name(desktop));
        if (display_ == nullptr) {
            return false;
        }
        activeAtom_ = XInternAtom(display_, "_NET_ACTIVE_WINDOW", False);
        pidAtom_ = XInternAtom(display_, "_NET_WM_PID", False);
        clientListAtom_ = XInternAtom(display_, "_NET_CLIENT_LIST", False);
        listener_ = std::move(listener);
        XSelectInput(display_, DefaultRootWindow(display_), PropertyChangeMask);
        XFlush(display_);
        watch_ =
            g_unix_fd_add(ConnectionNumber(display_), G_IO_IN, &X11FrontWindow::Readable, this);
        return true;
    }

    FrontApplication Front() override {
        if (display_ == nullptr) {
            return {};
        }
        const std::vector<unsigned long> active =
            WindowProperty(DefaultRootWindow(display_), activeAtom_, XA_WINDOW);
        if (active.empty() || active[0] == None) {
            return {};
        }
        return Application(active[0]);
    }

    std::vector<FrontApplication> OpenApplications() override {
        std::vector<FrontApplication> open;
        if (display_ == nullptr) {
            return open;
        }
        std::set<std::wstring> seen;
        for (unsigned long window :
             WindowProperty(DefaultRootWindow(display_), clientListAtom_, XA_WINDOW)) {
            FrontApplication app = Application(window);
            if (app.kind == FrontApplication::Kind::kOther && !app.executable.empty() &&
                seen.insert(app.executable).second) {
                open.push_back(std::move(app));
            }
        }
        return open;
    }

private:
    static gboolean Readable(gint, GIOCondition, gpointer data) {
        auto* self = static_cast<X11FrontWindow*>(data);
        // Every event read, also those that the questions' answers brought along; a burst read
        // at once ends with the window now in front.
        for (;;) {
            bool changed = false;
            while (XPending(self->display_) > 0) {
                XEvent event;
                XNextEvent(self->display_, &event);
                changed = changed || (event.type == PropertyNotify &&
                                      event.xproperty.atom == self->activeAtom_);
            }
            if (!changed) {
                return G_SOURCE_CONTINUE;
            }
            self->listener_(self->Front());
        }
    }

    // The 32-bit items of a property; empty when it is missing or the window went.
    std::vector<unsigned long> WindowProperty(Window window, Atom property, Atom type) {
        std::vector<unsigned long> items;
        Atom actualType = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        int status = 0;
        {
            IgnoredErrors ignored(display_);
            status = XGetWindowProperty(display_, window, property, 0, 4096, False, type,
                                        &actualType, &format, &count, &after, &data);
        }
        if (status == Success && data != nullptr && actualType == type && format == 32) {
            const auto* values = reinterpret_cast<const unsigned long*>(data);
            items.assign(values, values + count);
        }
        if (data != nullptr) {
            XFree(data);
        }
        return items;
    }

    FrontApplication Application(Window window) {
        FrontApplication app;
        app.kind = FrontApplication::Kind::kOther;
        XClassHint hint{};
        Status classRead = 0;
        {
            IgnoredErrors ignored(display_);
            classRead = XGetClassHint(display_, window, &hint);
        }
        if (classRead != 0) {
            app.instance = Quorl::Utf8ToWide(hint.res_name != nullptr ? hint.res_name : "");
            app.windowClass = Quorl::Utf8ToWide(hint.res_class != nullptr ? hint.res_class : "");
            XFree(hint.res_name);
            XFree(hint.res_class);
        }
        const std::vector<unsigned long> pid = WindowProperty(window, pidAtom_, XA_CARDINAL);
        if (!pid.empty() && pid[0] > 0) {
            if (static_cast<pid_t>(pid[0]) == getpid()) {
                app.kind = FrontApplication::Kind::kOwn;
            }
            app.executable = ExecutableName(static_cast<long>(pid[0]));
        }
        return app;
    }

    Display* display_ = nullptr;
    guint watch_ = 0;
    Atom activeAtom_ = None;
    Atom pidAtom_ = None;
    Atom clientListAtom_ = None;
    Listener listener_;
};

}  // namespace

std::unique_ptr<FrontWindowSource> MakeFrontWindowSource() {
    return std::make_unique<X11FrontWindow>();
}

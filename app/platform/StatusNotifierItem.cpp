/*
 * Publishes the tray icon on D-Bus as a StatusNotifierItem. Show loads the pixmaps and tooltip
 * into State; the first Show also opens a private bus connection, registers the object, owns a
 * unique name and watches for the watcher. Later Show calls only emit NewIcon and NewToolTip, so
 * hosts read the properties again. OnProperty answers those reads from State, OnMethod passes
 * Activate and ContextMenu to the handlers, and Close undoes Open's steps in reverse.
 * StatusNotifierWatcherPresent asks the bus daemon over a connection it opens and closes for that
 * one question.
 */
#include "app/platform/StatusNotifierItem.h"

#include <gio/gio.h>
#include <unistd.h>

#include <atomic>

#include "app/platform/GioBus.h"
#include "app/platform/TrayPixmaps.h"
#include "app/startup/Trace.h"

namespace {

// Milliseconds, used for every synchronous and asynchronous bus call in this file.
constexpr int kCallTimeoutMs = 2000;
constexpr const char* kItemPath = "/StatusNotifierItem";
constexpr const char* kItemInterface = "org.kde.StatusNotifierItem";
constexpr const char* kWatcherName = "org.kde.StatusNotifierWatcher";
constexpr const char* kDbusName = "org.freedesktop.DBus";
constexpr const char* kDbusPath = "/org/freedesktop/DBus";

// The introspection data GDBus checks calls and property reads against; the property names here
// must match the ones OnProperty answers.
constexpr const char* kItemXml = R"xml(<node>
  <interface name="org.kde.StatusNotifierItem">
    <property name="Category" type="s" access="read"/>
    <property name="Id" type="s" access="read"/>
    <property name="Title" type="s" access="read"/>
    <property name="Status" type="s" access="read"/>
    <property name="WindowId" type="i" access="read"/>
    <property name="IconThemePath" type="s" access="read"/>
    <property name="IconName" type="s" access="read"/>
    <property name="IconPixmap" type="a(iiay)" access="read"/>
    <property name="OverlayIconName" type="s" access="read"/>
    <property name="OverlayIconPixmap" type="a(iiay)" access="read"/>
    <property name="AttentionIconName" type="s" access="read"/>
    <property name="AttentionIconPixmap" type="a(iiay)" access="read"/>
    <property name="AttentionMovieName" type="s" access="read"/>
    <property name="ToolTip" type="(sa(iiay)ss)" access="read"/>
    <property name="ItemIsMenu" type="b" access="read"/>
    <method name="ContextMenu"><arg name="x" type="i"/><arg name="y" type="i"/></method>
    <method name="Activate"><arg name="x" type="i"/><arg name="y" type="i"/></method>
    <method name="SecondaryActivate"><arg name="x" type="i"/><arg name="y" type="i"/></method>
    <method name="Scroll"><arg name="delta" type="i"/><arg name="orientation" type="s"/></method>
    <signal name="NewTitle"/>
    <signal name="NewIcon"/>
    <signal name="NewToolTip"/>
    <signal name="NewStatus"><arg name="status" type="s"/></signal>
  </interface>
</node>)xml";

// A static local is initialised once even when several threads call this first. The XML has a
// single interface, hence index 0. If parsing failed, the null result makes the registration in
// Open fail.
GDBusInterfaceInfo* ItemInterfaceInfo() {
    // Parsed once and kept for the life of the process.
    static GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kItemXml, nullptr);
    return node != nullptr ? node->interfaces[0] : nullptr;
}

// Closes synchronously so pending messages are flushed before our reference is dropped.
void CloseBus(GDBusConnection* connection) {
    g_dbus_connection_close_sync(connection, nullptr, nullptr);
    g_object_unref(connection);
}

// Each pixmap becomes one (width, height, ARGB bytes) entry; an empty vector gives an empty array,
// which hosts receive as no icon.
GVariant* PixmapsVariant(const std::vector<TrayPixmap>& pixmaps) {
    GVariantBuilder builder;
    g_variant_builder_init(&builder, G_VARIANT_TYPE("a(iiay)"));
    for (const TrayPixmap& p : pixmaps) {
        GVariant* bytes = g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, p.argb.data(),
                                                    p.argb.size(), sizeof(std::uint8_t));
        g_variant_builder_add(&builder, "(ii@ay)", p.width, p.height, bytes);
    }
    return g_variant_builder_end(&builder);
}

// An empty array of the pixmap type, for the overlay and attention icons and the tooltip's icon
// slot.
GVariant* NoPixmaps() {
    return g_variant_new_array(G_VARIANT_TYPE("(iiay)"), nullptr, 0);
}

// The error may be null, as when RequestName answers but does not make us owner; the message then
// ends in "failed".
void TraceError(const char* what, GError* error) {
    TraceFailure(std::string("tray: ") + what + ": " +
                 (error != nullptr ? error->message : "failed"));
}

}  // namespace

// Everything the bus callbacks read; its address is handed to GDBus as user data, so it must stay
// alive while the object is registered or the name watched. An object or watch of 0 means none,
// which Close relies on.
struct StatusNotifierItem::State {
    TrayHandlers handlers;
    std::string address;
    GDBusConnection* connection = nullptr;
    guint object = 0;
    guint watch = 0;
    std::string name;
    std::string tip;
    std::vector<TrayPixmap> pixmaps;

    // The empty reply goes out before any handler runs, so the caller is answered even when a
    // handler removes the icon.
    static void OnMethod(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                         const gchar* method, GVariant* parameters,
                         GDBusMethodInvocation* invocation, gpointer data) {
        auto* self = static_cast<State*>(data);
        g_dbus_method_invocation_return_value(invocation, nullptr);
        // Copies: the owner may remove and even destroy the icon from its handler.
        if (g_strcmp0(method, "Activate") == 0) {
            if (auto activate = self->handlers.activate) {
                activate();
            }
        } else if (g_strcmp0(method, "ContextMenu") == 0) {
            gint32 x = 0;
            gint32 y = 0;
            g_variant_get(parameters, "(ii)", &x, &y);
            if (auto menu = self->handlers.contextMenu) {
                menu(x, y);
            }
        }
        // SecondaryActivate (a middle click) and Scroll mean nothing to the program.
    }

    // Property values are new floating variants that GDBus takes over; the fixed values never
    // change, so only the pixmaps and tip need the New signals.
    static GVariant* OnProperty(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                                const gchar* property, GError** error, gpointer data) {
        auto* self = static_cast<State*>(data);
        const std::string_view name = property;
        if (name == "Category") {
            return g_variant_new_string("ApplicationStatus");
        }
        if (name == "Id") {
            return g_variant_new_string("Talvane");
        }
        if (name == "Title") {
            return g_variant_new_string("Talvane");
        }
        if (name == "Status") {
            return g_variant_new_string("Active");
        }
        if (name == "WindowId") {
            return g_variant_new_int32(0);
        }
        if (name == "ItemIsMenu") {
            return g_variant_new_boolean(FALSE);
        }
        if (name == "IconPixmap") {
            return PixmapsVariant(self->pixmaps);
        }
        if (name == "OverlayIconPixmap" || name == "AttentionIconPixmap") {
            return NoPixmaps();
        }
        if (name == "ToolTip") {
            // The tooltip's fields are icon name, icon pixmaps, title and text; the tip goes in
            // the title, the rest stay empty.
            return g_variant_new("(s@a(iiay)ss)", "", NoPixmaps(), self->tip.c_str(), "");
        }
        if (name == "IconThemePath" || name == "IconName" || name == "OverlayIconName" ||
            name == "AttentionIconName" || name == "AttentionMovieName") {
            return g_variant_new_string("");
        }
        g_set_error(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_PROPERTY, "no property %s", property);
        return nullptr;
    }

    // A watcher came (or was there): it learns our name. Its answer needs nothing of ours.
    static void OnWatcher(GDBusConnection* connection, const gchar*, const gchar* owner,
                          gpointer data) {
        auto* self = static_cast<State*>(data);
        // Sent to the owner's unique name, once each time the watcher appears, so a restarted
        // panel learns of the item again.
        g_dbus_connection_call(
            connection, owner, "/StatusNotifierWatcher", kWatcherName, "RegisterStatusNotifierItem",
            g_variant_new("(s)", self->name.c_str()), nullptr, G_DBUS_CALL_FLAGS_NONE,
            kCallTimeoutMs, nullptr,
            [](GObject* source, GAsyncResult* result, gpointer) {
                GError* error = nullptr;
                GVariant* reply =
                    g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
                if (reply != nullptr) {
                    g_variant_unref(reply);
                } else {
                    TraceError("the watcher refused the item", error);
                }
                g_clear_error(&error);
            },
            nullptr);
    }

    // A null destination broadcasts the signal to every listener on the bus.
    void Emit(const char* signal) {
        g_dbus_connection_emit_signal(connection, nullptr, kItemPath, kItemInterface, signal,
                                      nullptr, nullptr);
    }

    // Opens the connection, registers the object, owns the name, then watches for the watcher, in
    // that order. Any failure calls Close and leaves the connection null, so the next Show tries
    // Open again from the start.
    bool Open() {
        std::string problem;
        connection = OpenOwnBusConnection(address, G_BUS_TYPE_SESSION, &problem);
        if (connection == nullptr) {
            TraceFailure("tray: no session bus: " + problem);
            return false;
        }
        // Static because GDBus keeps the pointer for as long as the object stays registered.
        static const GDBusInterfaceVTable vtable = {
            &State::OnMethod, &State::OnProperty, nullptr, {}};
        GError* error = nullptr;
        object = g_dbus_connection_register_object(connection, kItemPath, ItemInterfaceInfo(),
                                                   &vtable, this, nullptr, &error);
        if (object == 0) {
            TraceError("the item cannot be registered", error);
            g_clear_error(&error);
            Close();
            return false;
        }
        // Keeps names distinct for several items in one process: in process 1234 the first item is
        // -1234-1, the second -1234-2.
        static std::atomic<int> serial{0};
        name = "org.kde.StatusNotifierItem-" + std::to_string(getpid()) + "-" +
               std::to_string(++serial);
        // Owned before anyone is told, so that a watcher finds the item at once.
        GVariant* reply = g_dbus_connection_call_sync(
            connection, kDbusName, kDbusPath, kDbusName, "RequestName",
            g_variant_new("(su)", name.c_str(), 4u /* DO_NOT_QUEUE */), G_VARIANT_TYPE("(u)"),
            G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, &error);
        // Left at 0 when the call failed, which the check below treats as not owned.
        guint32 result = 0;
        if (reply != nullptr) {
            g_variant_get(reply, "(u)", &result);
            g_variant_unref(reply);
        }
        if (result != 1 /* PRIMARY_OWNER */) {
            TraceError("the item's name cannot be owned", error);
            g_clear_error(&error);
            Close();
            return false;
        }
        // OnWatcher runs at once if a watcher is already on the bus and again on each later
        // appearance; a vanishing watcher needs no handler.
        watch =
            g_bus_watch_name_on_connection(connection, kWatcherName, G_BUS_NAME_WATCHER_FLAGS_NONE,
                                           &State::OnWatcher, nullptr, this, nullptr);
        return true;
    }

    // Safe to call repeatedly. The watch goes first, so no new registration is sent while the rest
    // is torn down.
    void Close() {
        if (connection == nullptr) {
            return;
        }
        if (watch != 0) {
            g_bus_unwatch_name(watch);
            watch = 0;
        }
        if (object != 0) {
            g_dbus_connection_unregister_object(connection, object);
            object = 0;
        }
        // Released by call, not by closing alone: once this returns, the bus no longer lists
        // the item, whoever asks next.
        if (!name.empty()) {
            GVariant* reply = g_dbus_connection_call_sync(
                connection, kDbusName, kDbusPath, kDbusName, "ReleaseName",
                g_variant_new("(s)", name.c_str()), nullptr, G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs,
                nullptr, nullptr);
            if (reply != nullptr) {
                g_variant_unref(reply);
            }
            name.clear();
        }
        CloseBus(connection);
        connection = nullptr;
    }
};

// Nothing touches the bus until the first Show.
StatusNotifierItem::StatusNotifierItem(TrayHandlers handlers, std::string busAddress)
    : state_(std::make_unique<State>()) {
    state_->handlers = std::move(handlers);
    state_->address = std::move(busAddress);
}

StatusNotifierItem::~StatusNotifierItem() {
    Remove();
}

// The pixmaps are loaded again on every call. Once open, it returns true after only signalling the
// change; otherwise the result is Open's.
bool StatusNotifierItem::Show(const std::string& iconPath, const std::string& tip) {
    state_->pixmaps = LoadTrayPixmaps(iconPath);
    state_->tip = tip;
    if (state_->connection != nullptr) {
        state_->Emit("NewIcon");
        state_->Emit("NewToolTip");
        return true;
    }
    return state_->Open();
}

void StatusNotifierItem::Remove() {
    state_->Close();
}

// Every failure, a missing bus included, gives false; the connection is closed again before
// returning.
bool StatusNotifierWatcherPresent(const std::string& busAddress) {
    std::string problem;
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
    gboolean present = FALSE;
    if (reply != nullptr) {
        g_variant_get(reply, "(b)", &present);
        g_variant_unref(reply);
    } else {
        TraceError("cannot ask for a StatusNotifierWatcher", error);
    }
    g_clear_error(&error);
    CloseBus(connection);
    return present;
}

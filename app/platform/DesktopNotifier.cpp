/*
 * Sends desktop notifications over a D-Bus connection of its own. CreateDesktopNotifier opens the
 * connection through OpenOwnBusConnection and hands it to a GioDesktopNotifier, which owns it and
 * closes it on destruction. Each Notify builds the arguments of the Notify method and sends the
 * call asynchronously. The reply is handled later on the caller's thread-default main context,
 * where a failure is only traced.
 */
#include "app/platform/DesktopNotifier.h"

#include <gio/gio.h>

#include "app/platform/GioBus.h"
#include "app/startup/Trace.h"

namespace {

// Bound for each Notify call; past it GIO fails the call and the callback traces the error.
constexpr int kCallTimeoutMs = 5000;
constexpr int kShownMs = -1;  // as long as the server shows notifications

class GioDesktopNotifier : public DesktopNotifier {
public:
    explicit GioDesktopNotifier(GDBusConnection* connection) : connection_(connection) {}
    // The close is started with no callback, so destruction does not wait for the bus before
    // dropping the reference.
    ~GioDesktopNotifier() override {
        g_dbus_connection_close(connection_, nullptr, nullptr, nullptr);
        g_object_unref(connection_);
    }

    void Notify(const std::string& title, const std::string& body) override {
        GVariantBuilder hints;
        g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
        // The desktop-entry hint lets the server match the notification to the program's desktop
        // entry.
        g_variant_builder_add(&hints, "{sv}", "desktop-entry", g_variant_new_string("talvane"));
        const char* noActions[] = {nullptr};
        // Arguments follow the Notify signature: app name, replaces id 0 (a new notification),
        // icon, summary, body, an empty actions array, hints, timeout. The hints builder is ended
        // inside g_variant_new, which takes the floating result.
        g_dbus_connection_call(
            connection_, "org.freedesktop.Notifications", "/org/freedesktop/Notifications",
            "org.freedesktop.Notifications", "Notify",
            g_variant_new("(susss^as@a{sv}i)", "Talvane", 0u, "talvane", title.c_str(),
                          body.c_str(), noActions, g_variant_builder_end(&hints), kShownMs),
            G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr,
            [](GObject* source, GAsyncResult* result, gpointer) {
                // The id in a successful reply is not used; only a failure matters, and it is
                // traced with GIO's message.
                GError* error = nullptr;
                GVariant* reply =
                    g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
                if (reply != nullptr) {
                    g_variant_unref(reply);
                } else {
                    TraceFailure(std::string("notification not shown: ") + error->message);
                    g_error_free(error);
                }
            },
            nullptr);
    }

private:
    GDBusConnection* connection_;
};

}  // namespace

// Null when no connection can be opened, with the reason from OpenOwnBusConnection in the trace.
std::unique_ptr<DesktopNotifier> CreateDesktopNotifier(const std::string& busAddress) {
    std::string problem;
    GDBusConnection* connection = OpenOwnBusConnection(busAddress, G_BUS_TYPE_SESSION, &problem);
    if (connection == nullptr) {
        TraceFailure("notifications: no session bus: " + problem);
        return nullptr;
    }
    return std::make_unique<GioDesktopNotifier>(connection);
}

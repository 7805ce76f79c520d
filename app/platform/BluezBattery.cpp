/*
 * Reports the battery level of a Bluetooth mouse known to BlueZ, found by a vendor mark in the
 * device's Modalias. Open starts a thread that runs Loop::Run on a GMainContext of its own, and
 * waits through a promise until the search is over. When a device is found, the handler gets the
 * current level and then each new Percentage from PropertiesChanged, always on that thread. Close
 * queues a quit into the loop's context, joins the thread and frees the loop; Open calls Close
 * first, so only one thread runs at a time.
 */
#include "app/platform/BluezBattery.h"

#include <gio/gio.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <future>
#include <thread>

#include "app/platform/GioBus.h"

namespace {

constexpr int kCallTimeoutMs = 2000;
constexpr const char* kBluez = "org.bluez";
constexpr const char* kBattery = "org.bluez.Battery1";

// The text is lowercased first, so the match ignores case, and the mark may appear anywhere in the
// Modalias.
bool IsOurVendor(const char* modalias) {
    std::string text = modalias != nullptr ? modalias : "";
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text.find("v3434p") != std::string::npos;
}

// Percentage of an a{sv} of org.bluez.Battery1; -1 when missing or of another type.
int PercentageOf(GVariant* properties) {
    int level = -1;
    // Asking for a byte makes a Percentage of any other type come back null, hence -1; a byte
    // gives 0 to 255.
    GVariant* value = g_variant_lookup_value(properties, "Percentage", G_VARIANT_TYPE_BYTE);
    if (value != nullptr) {
        level = g_variant_get_byte(value);
        g_variant_unref(value);
    }
    return level;
}

// The battery's Percentage as BlueZ tells it now; -1 when it cannot be read.
int ReadPercentage(GDBusConnection* connection, const std::string& path) {
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(
        connection, kBluez, path.c_str(), "org.freedesktop.DBus.Properties", "GetAll",
        g_variant_new("(s)", kBattery), G_VARIANT_TYPE("(a{sv})"), G_DBUS_CALL_FLAGS_NONE,
        kCallTimeoutMs, nullptr, &error);
    g_clear_error(&error);
    if (reply == nullptr) {
        return -1;
    }
    GVariant* properties = g_variant_get_child_value(reply, 0);
    const int level = PercentageOf(properties);
    g_variant_unref(properties);
    g_variant_unref(reply);
    return level;
}

}  // namespace

// State shared by the service and its thread. The service creates the context and loop before
// starting the thread and frees them after joining it, while Run makes and undoes the connection
// and subscription on the thread.
struct BluezBatteryService::Loop {
    GMainContext* context = nullptr;
    GMainLoop* loop = nullptr;
    GDBusConnection* connection = nullptr;
    guint subscription = 0;
    LevelHandler handler;
    std::thread thread;

    static void OnPropertiesChanged(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                                    const gchar*, GVariant* parameters, gpointer self) {
        // g_variant_get needs parameters of exactly this shape, so anything else is ignored.
        if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(sa{sv}as)"))) {
            return;
        }
        const gchar* interface = nullptr;
        GVariant* changed = nullptr;
        g_variant_get(parameters, "(&s@a{sv}@as)", &interface, &changed, nullptr);
        int level = g_strcmp0(interface, kBattery) == 0 ? PercentageOf(changed) : -1;
        g_variant_unref(changed);
        // A change that does not carry Percentage gives -1 and never reaches the handler.
        if (level >= 0) {
            static_cast<Loop*>(self)->handler(level);
        }
    }

    // Runs on the loop's thread: finds the device, reads it, subscribes, then serves events.
    void Run(const std::string& address, std::promise<bool>& found) {
        // With this context pushed as the thread's default, the signal callbacks subscribed below
        // are dispatched here rather than on the main context.
        g_main_context_push_thread_default(context);
        connection = OpenOwnBusConnection(address, G_BUS_TYPE_SYSTEM);
        GError* error = nullptr;
        std::string path;
        int level = -1;
        if (connection != nullptr) {
            GVariant* reply = g_dbus_connection_call_sync(
                connection, kBluez, "/", "org.freedesktop.DBus.ObjectManager", "GetManagedObjects",
                nullptr, G_VARIANT_TYPE("(a{oa{sa{sv}}})"), G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs,
                nullptr, &error);
            g_clear_error(&error);
            if (reply != nullptr) {
                GVariantIter* objects = nullptr;
                g_variant_get(reply, "(a{oa{sa{sv}}})", &objects);
                const gchar* objectPath = nullptr;
                GVariant* interfaces = nullptr;
                while (g_variant_iter_loop(objects, "{&o@a{sa{sv}}}", &objectPath, &interfaces)) {
                    GVariant* device = g_variant_lookup_value(interfaces, "org.bluez.Device1",
                                                              G_VARIANT_TYPE("a{sv}"));
                    GVariant* battery =
                        g_variant_lookup_value(interfaces, kBattery, G_VARIANT_TYPE("a{sv}"));
                    if (device != nullptr && battery != nullptr) {
                        const gchar* modalias = nullptr;
                        if (g_variant_lookup(device, "Modalias", "&s", &modalias) &&
                            IsOurVendor(modalias)) {
                            path = objectPath;  // the last one listed wins
                            level = PercentageOf(battery);
                        }
                    }
                    if (device != nullptr) {
                        g_variant_unref(device);
                    }
                    if (battery != nullptr) {
                        g_variant_unref(battery);
                    }
                }
                g_variant_iter_free(objects);
                g_variant_unref(reply);
            }
        }
        if (!path.empty()) {
            // The match is limited to this object and to changes of the Battery1 interface.
            subscription = g_dbus_connection_signal_subscribe(
                connection, kBluez, "org.freedesktop.DBus.Properties", "PropertiesChanged",
                path.c_str(), kBattery, G_DBUS_SIGNAL_FLAGS_NONE, &Loop::OnPropertiesChanged, this,
                nullptr);
            // Read again once subscribed: the bus handles this connection's messages in order,
            // so the match is in place by the answer, and a change made since the listing is
            // either in the answer or arrives as a signal.
            if (const int now = ReadPercentage(connection, path); now >= 0) {
                level = now;
            }
            // If neither read produced a level, the handler is not called until a signal brings
            // one.
            if (level >= 0) {
                handler(level);
            }
        }
        // Open waits on this value, so it is set before the loop runs. When nothing was found, the
        // thread goes straight on to clean up and ends.
        found.set_value(!path.empty());
        if (!path.empty()) {
            // Runs until Close's idle source quits the loop.
            g_main_loop_run(loop);
        }
        if (subscription != 0) {
            g_dbus_connection_signal_unsubscribe(connection, subscription);
        }
        if (connection != nullptr) {
            g_dbus_connection_close_sync(connection, nullptr, nullptr);
            g_object_unref(connection);
            connection = nullptr;
        }
        // Callbacks still queued for this context are dropped with it.
        while (g_main_context_iteration(context, FALSE)) {
        }
        g_main_context_pop_thread_default(context);
    }
};

BluezBatteryService::BluezBatteryService(std::string busAddress)
    : address_(std::move(busAddress)) {}

BluezBatteryService::~BluezBatteryService() {
    Close();
}

// Any earlier thread is stopped first, so a second Open replaces it.
bool BluezBatteryService::Open(LevelHandler handler) {
    Close();
    auto loop = std::make_unique<Loop>();
    loop->context = g_main_context_new();
    loop->loop = g_main_loop_new(loop->context, FALSE);
    loop->handler = std::move(handler);
    // Shared with the thread's lambda, so the promise lives on whichever of the two finishes last.
    auto found = std::make_shared<std::promise<bool>>();
    std::future<bool> result = found->get_future();
    Loop* raw = loop.get();
    const std::string address = address_;
    // raw stays valid because a unique_ptr owns the Loop until Close has joined the thread.
    loop->thread = std::thread([raw, address, found] { raw->Run(address, *found); });
    // Blocks until Run has finished its search, which may include the bus calls' two-second
    // timeouts.
    bool ok = result.get();
    // Kept even when no device was found, so Close still joins the thread and frees the context
    // and loop.
    loop_ = std::move(loop);
    return ok;
}

void BluezBatteryService::Close() {
    if (!loop_) {
        return;
    }
    // Through the loop's own context, so a quit cannot come before the loop runs.
    GSource* quit = g_idle_source_new();
    g_source_set_callback(
        quit,
        [](gpointer loop) -> gboolean {
            g_main_loop_quit(static_cast<GMainLoop*>(loop));
            return G_SOURCE_REMOVE;
        },
        loop_->loop, nullptr);
    g_source_attach(quit, loop_->context);
    g_source_unref(quit);
    // Joining before the unrefs keeps the loop and context alive for as long as Run uses them.
    if (loop_->thread.joinable()) {
        loop_->thread.join();
    }
    g_main_loop_unref(loop_->loop);
    g_main_context_unref(loop_->context);
    loop_.reset();
}

std::string BluezBusFromEnvironment() {
    // An unset variable gives an empty address, which the service passes on to its bus connection.
    const char* address = std::getenv("TALVANE_BLUEZ_BUS");
    return address != nullptr ? address : "";
}

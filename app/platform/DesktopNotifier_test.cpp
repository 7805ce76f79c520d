// Desktop notifications arrive at a notification server of the test's own on a private bus.
#include "app/platform/DesktopNotifier.h"

#include <gio/gio.h>

#include <gtest/gtest.h>

#include <functional>

#include "app/console/PrivateDbusDaemon.h"
#include "tests/support/TempFolder.h"

namespace {

// Runs the default main context in non-blocking steps with 1 ms pauses until the condition holds
// or 20 seconds pass. It then checks once more, so a condition met on the last step still counts.
// The server's method calls and the notifier's replies are both dispatched here.
bool IterateUntil(const std::function<bool()>& condition) {
    const gint64 end = g_get_monotonic_time() + 20 * G_TIME_SPAN_SECOND;
    while (!condition() && g_get_monotonic_time() < end) {
        g_main_context_iteration(nullptr, FALSE);
        g_usleep(1000);
    }
    return condition();
}

// Owns org.freedesktop.Notifications and notes every Notify, answering ids 1, 2, …
class TestNotificationServer {
public:
    // One Notify call's strings and replaces id; actions, hints and timeout are not kept.
    struct Received {
        std::string app;
        guint32 replaces;
        std::string icon, summary, body;
    };

    // Connects to the private bus as an ordinary client, exports the Notifications object and asks
    // for the well-known name.
    explicit TestNotificationServer(const std::string& address) {
        connection_ = g_dbus_connection_new_for_address_sync(
            address.c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, nullptr);
        static const char* xml =
            "<node><interface name='org.freedesktop.Notifications'><method name='Notify'>"
            "<arg type='s' direction='in'/><arg type='u' direction='in'/>"
            "<arg type='s' direction='in'/><arg type='s' direction='in'/>"
            "<arg type='s' direction='in'/><arg type='as' direction='in'/>"
            "<arg type='a{sv}' direction='in'/><arg type='i' direction='in'/>"
            "<arg type='u' direction='out'/></method></interface></node>";
        node_ = g_dbus_node_info_new_for_xml(xml, nullptr);
        static const GDBusInterfaceVTable vtable = {&OnMethod, nullptr, nullptr, {}};
        // Without a connection, ready_ stays false and the test's Ready assertion stops it.
        if (connection_ == nullptr) {
            return;
        }
        g_dbus_connection_register_object(connection_, "/org/freedesktop/Notifications",
                                          node_->interfaces[0], &vtable, this, nullptr, nullptr);
        GVariant* reply = g_dbus_connection_call_sync(
            connection_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
            "RequestName", g_variant_new("(su)", "org.freedesktop.Notifications", 4u), nullptr,
            G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
        guint32 result = 0;
        if (reply != nullptr) {
            g_variant_get(reply, "(u)", &result);
            g_variant_unref(reply);
        }
        // Ready only when RequestName answers 1; no reply leaves result at 0.
        ready_ = result == 1;
    }
    ~TestNotificationServer() {
        if (connection_ != nullptr) {
            g_dbus_connection_close_sync(connection_, nullptr, nullptr);
            g_object_unref(connection_);
        }
        g_dbus_node_info_unref(node_);
    }
    bool Ready() const { return ready_; }
    const std::vector<Received>& Got() const { return got_; }

private:
    // Runs on the default main context for each Notify and replies with the number received so
    // far, so the first call gets 1 and the second 2.
    static void OnMethod(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                         GVariant* p, GDBusMethodInvocation* invocation, gpointer self) {
        auto* server = static_cast<TestNotificationServer*>(self);
        Received r;
        const gchar *app, *icon, *summary, *body;
        // The &s formats borrow strings from p, so they are copied into r while p is still alive;
        // each nullptr skips the array, the dictionary and the int.
        g_variant_get(p, "(&su&s&s&s@as@a{sv}i)", &app, &r.replaces, &icon, &summary, &body,
                      nullptr, nullptr, nullptr);
        r.app = app;
        r.icon = icon;
        r.summary = summary;
        r.body = body;
        server->got_.push_back(r);
        g_dbus_method_invocation_return_value(
            invocation, g_variant_new("(u)", static_cast<guint32>(server->got_.size())));
    }

    GDBusConnection* connection_ = nullptr;
    GDBusNodeInfo* node_ = nullptr;
    bool ready_ = false;
    std::vector<Received> got_;
};

// Sends two notifications one after the other and waits for each to arrive. It then checks the
// fixed app name and icon, and that the summary and body pass through unchanged, including a
// non-ASCII summary.
TEST(DesktopNotifierTest, NotificationsReachTheServerWithTheProgramsNameAndIcon) {
    TempFolder folder;
    PrivateDbusDaemon bus;
    ASSERT_TRUE(bus.Start(folder.Path()));
    TestNotificationServer server(bus.Address());
    ASSERT_TRUE(server.Ready());
    auto notifier = CreateDesktopNotifier(bus.Address());
    ASSERT_TRUE(notifier);
    notifier->Notify("Battery low", "The battery of Talvane Veyra is at 15 %.");
    ASSERT_TRUE(IterateUntil([&] { return server.Got().size() == 1; }));
    notifier->Notify("Мышь отключена", "Talvane Veyra");
    ASSERT_TRUE(IterateUntil([&] { return server.Got().size() == 2; }));
    const auto& got = server.Got();
    EXPECT_EQ(got[0].app, "Talvane");
    EXPECT_EQ(got[0].icon, "talvane");
    EXPECT_EQ(got[0].summary, "Battery low");
    EXPECT_EQ(got[0].body, "The battery of Talvane Veyra is at 15 %.");
    EXPECT_EQ(got[1].summary, "Мышь отключена");
    EXPECT_EQ(got[1].body, "Talvane Veyra");
}

// A socket path in an empty folder has no daemon behind it, so connecting fails and the factory
// returns null.
TEST(DesktopNotifierTest, WithoutABusThereIsNoNotifier) {
    TempFolder folder;
    EXPECT_EQ(CreateDesktopNotifier("unix:path=" + folder / "nobody"), nullptr);
}

}  // namespace

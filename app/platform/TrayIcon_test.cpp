// The tray icon on a private session bus of the test's own, with a StatusNotifierWatcher of
// its own. Everything runs on the test's thread: the item serves its methods on the thread's
// main context, so the test calls it asynchronously and iterates that context.

#include "app/platform/TrayIcon.h"

#include <gio/gio.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "app/console/PrivateDbusDaemon.h"
#include "app/platform/StatusNotifierItem.h"
#include "app/startup/Trace.h"
#include "quorl/render/IconFileTestSupport.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr const char* kItemInterface = "org.kde.StatusNotifierItem";

GDBusConnection* Connect(const std::string& address) {
    return g_dbus_connection_new_for_address_sync(
        address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
}

// Iterates the thread's context until the condition holds; false when a guard far beyond any
// answer's time passes first.
bool Iterate(const std::function<bool()>& condition) {
    bool expired = false;
    GSource* guard = g_timeout_source_new_seconds(20);
    g_source_set_callback(
        guard,
        [](gpointer flag) -> gboolean {
            *static_cast<bool*>(flag) = true;
            return G_SOURCE_REMOVE;
        },
        &expired, nullptr);
    g_source_attach(guard, g_main_context_get_thread_default());
    while (!condition() && !expired) {
        g_main_context_iteration(g_main_context_get_thread_default(), TRUE);
    }
    g_source_destroy(guard);
    g_source_unref(guard);
    return condition();
}

// A method call whose answer is awaited on the thread's context; null (error in message) when
// it fails.
GVariant* Call(GDBusConnection* connection, const std::string& name, const char* path,
               const char* interface, const char* method, GVariant* parameters,
               std::string* message = nullptr) {
    struct Result {
        bool done = false;
        GVariant* reply = nullptr;
        std::string error;
    } result;
    g_dbus_connection_call(
        connection, name.c_str(), path, interface, method, parameters, nullptr,
        G_DBUS_CALL_FLAGS_NONE, 10000, nullptr,
        [](GObject* source, GAsyncResult* async, gpointer data) {
            auto* r = static_cast<Result*>(data);
            GError* error = nullptr;
            r->reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), async, &error);
            if (error != nullptr) {
                r->error = error->message;
                g_error_free(error);
            }
            r->done = true;
        },
        &result);
    Iterate([&] { return result.done; });
    if (message != nullptr) {
        *message = result.error;
    }
    return result.reply;
}

bool NameHasOwner(GDBusConnection* connection, const std::string& name) {
    GVariant* reply =
        Call(connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
             "NameHasOwner", g_variant_new("(s)", name.c_str()));
    gboolean owned = FALSE;
    if (reply != nullptr) {
        g_variant_get(reply, "(b)", &owned);
        g_variant_unref(reply);
    }
    return owned;
}

// The desktop's side: owns org.kde.StatusNotifierWatcher and notes who registers.
class TestWatcher {
public:
    explicit TestWatcher(const std::string& address) : connection_(Connect(address)) {
        static const char* xml =
            "<node><interface name='org.kde.StatusNotifierWatcher'>"
            "<method name='RegisterStatusNotifierItem'><arg name='service' type='s'/></method>"
            "</interface></node>";
        node_ = g_dbus_node_info_new_for_xml(xml, nullptr);
        static const GDBusInterfaceVTable vtable = {&TestWatcher::OnMethod, nullptr, nullptr, {}};
        if (connection_ != nullptr) {
            g_dbus_connection_register_object(connection_, "/StatusNotifierWatcher",
                                              node_->interfaces[0], &vtable, this, nullptr,
                                              nullptr);
            GVariant* reply = Call(connection_, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                   "org.freedesktop.DBus", "RequestName",
                                   g_variant_new("(su)", "org.kde.StatusNotifierWatcher", 4u));
            guint32 result = 0;
            if (reply != nullptr) {
                g_variant_get(reply, "(u)", &result);
                g_variant_unref(reply);
            }
            ready_ = result == 1;
        }
    }
    ~TestWatcher() {
        if (connection_ != nullptr) {
            g_dbus_connection_close_sync(connection_, nullptr, nullptr);
            g_object_unref(connection_);
        }
        g_dbus_node_info_unref(node_);
    }
    bool Ready() const { return ready_; }
    const std::vector<std::string>& Registered() const { return registered_; }

private:
    static void OnMethod(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                         GVariant* parameters, GDBusMethodInvocation* invocation, gpointer self) {
        const gchar* service = nullptr;
        g_variant_get(parameters, "(&s)", &service);
        static_cast<TestWatcher*>(self)->registered_.emplace_back(service);
        g_dbus_method_invocation_return_value(invocation, nullptr);
    }

    GDBusConnection* connection_;
    GDBusNodeInfo* node_ = nullptr;
    bool ready_ = false;
    std::vector<std::string> registered_;
};

class TrayIconTest : public ::testing::Test {
protected:
    TrayIconTest() {
        g_main_context_push_thread_default(context_);
        busStarted = bus.Start(folder.Path());
        probe = busStarted ? Connect(bus.Address()) : nullptr;
        handlers.activate = [this] {
            EXPECT_EQ(std::this_thread::get_id(), testThread_);
            ++activations;
        };
        handlers.contextMenu = [this](int x, int y) {
            EXPECT_EQ(std::this_thread::get_id(), testThread_);
            menus.emplace_back(x, y);
        };
        // A 16-pixel opaque entry and a half-transparent 32-pixel one.
        const auto ico = Quorl::MakeIconFile({{32, 0x80FF0000}, {16, 0xFF123456}});
        WriteFileText(iconPath, std::string(ico.begin(), ico.end()));
    }
    ~TrayIconTest() override {
        if (probe != nullptr) {
            g_dbus_connection_close_sync(probe, nullptr, nullptr);
            g_object_unref(probe);
        }
        while (g_main_context_iteration(context_, FALSE)) {
        }
        g_main_context_pop_thread_default(context_);
        g_main_context_unref(context_);
    }

    GVariant* Property(const std::string& name, const char* property) {
        GVariant* reply =
            Call(probe, name, "/StatusNotifierItem", "org.freedesktop.DBus.Properties", "Get",
                 g_variant_new("(ss)", kItemInterface, property));
        if (reply == nullptr) {
            return nullptr;
        }
        GVariant* boxed = g_variant_get_child_value(reply, 0);
        GVariant* value = g_variant_get_variant(boxed);
        g_variant_unref(boxed);
        g_variant_unref(reply);
        return value;
    }
    std::string TextProperty(const std::string& name, const char* property) {
        GVariant* value = Property(name, property);
        std::string text = value != nullptr && g_variant_is_of_type(value, G_VARIANT_TYPE_STRING)
                               ? g_variant_get_string(value, nullptr)
                               : "<none>";
        if (value != nullptr) {
            g_variant_unref(value);
        }
        return text;
    }
    // The name the shown item registers; empty when it does not.
    std::string ShowRegistered(TrayIcon& tray, TestWatcher& watcher) {
        const std::size_t before = watcher.Registered().size();
        if (!tray.Show(iconPath, "Talvane") ||
            !Iterate([&] { return watcher.Registered().size() > before; })) {
            return {};
        }
        return watcher.Registered().back();
    }

    GMainContext* context_ = g_main_context_new();
    std::thread::id testThread_ = std::this_thread::get_id();
    TempFolder folder;
    PrivateDbusDaemon bus;
    bool busStarted = false;
    GDBusConnection* probe = nullptr;
    std::string iconPath = folder / "Pellmire.ico";
    TrayHandlers handlers;
    int activations = 0;
    std::vector<std::pair<int, int>> menus;
};

TEST_F(TrayIconTest, TheItemRegistersWithTheWatcherAndShowsItsIconAndTip) {
    ASSERT_TRUE(busStarted);
    TestWatcher watcher(bus.Address());
    ASSERT_TRUE(watcher.Ready());
    ASSERT_EQ(ChooseTrayKind(bus.Address()), TrayKind::kStatusNotifierItem);
    auto tray = CreateTrayIcon(handlers, bus.Address());
    ASSERT_TRUE(tray);
    const std::string name = ShowRegistered(*tray, watcher);
    const std::string prefix = "org.kde.StatusNotifierItem-" + std::to_string(getpid()) + "-";
    ASSERT_EQ(name.rfind(prefix, 0), 0u) << name;
    EXPECT_EQ(watcher.Registered().size(), 1u);

    EXPECT_EQ(TextProperty(name, "Category"), "ApplicationStatus");
    EXPECT_EQ(TextProperty(name, "Id"), "Talvane");
    EXPECT_EQ(TextProperty(name, "Title"), "Talvane");
    EXPECT_EQ(TextProperty(name, "Status"), "Active");

    GVariant* pixmaps = Property(name, "IconPixmap");
    ASSERT_TRUE(pixmaps != nullptr);
    ASSERT_TRUE(g_variant_is_of_type(pixmaps, G_VARIANT_TYPE("a(iiay)")));
    ASSERT_EQ(g_variant_n_children(pixmaps), 2u);
    struct Expected {
        int side;
        std::uint8_t pixel[4];  // A, R, G, B of the middle pixel
    };
    const Expected expected[] = {{16, {0xFF, 0x12, 0x34, 0x56}}, {32, {0x80, 0xFF, 0x00, 0x00}}};
    for (std::size_t i = 0; i < 2; ++i) {
        gint32 width = 0;
        gint32 height = 0;
        GVariant* bytes = nullptr;
        g_variant_get_child(pixmaps, i, "(ii@ay)", &width, &height, &bytes);
        gsize size = 0;
        const auto* data = static_cast<const std::uint8_t*>(
            g_variant_get_fixed_array(bytes, &size, sizeof(std::uint8_t)));
        const Expected& e = expected[i];
        EXPECT_EQ(width, e.side);
        EXPECT_EQ(height, e.side);
        ASSERT_EQ(size, static_cast<gsize>(e.side * e.side * 4));
        const std::size_t middle = (static_cast<std::size_t>(e.side / 2) * e.side + e.side / 2) * 4;
        EXPECT_EQ(std::vector<std::uint8_t>(data + middle, data + middle + 4),
                  std::vector<std::uint8_t>(e.pixel, e.pixel + 4))
            << e.side;
        g_variant_unref(bytes);
    }
    g_variant_unref(pixmaps);

    GVariant* tip = Property(name, "ToolTip");
    ASSERT_TRUE(tip != nullptr);
    ASSERT_TRUE(g_variant_is_of_type(tip, G_VARIANT_TYPE("(sa(iiay)ss)")));
    const gchar* title = nullptr;
    g_variant_get(tip, "(&s@a(iiay)&s&s)", nullptr, nullptr, &title, nullptr);
    EXPECT_STREQ(title, "Talvane");
    g_variant_unref(tip);

    // An icon file that cannot be read leaves the item without a picture, still shown.
    EXPECT_TRUE(tray->Show(folder / "missing.ico", "Talvane"));
    pixmaps = Property(name, "IconPixmap");
    ASSERT_TRUE(pixmaps != nullptr);
    EXPECT_EQ(g_variant_n_children(pixmaps), 0u);
    g_variant_unref(pixmaps);
    EXPECT_TRUE(NameHasOwner(probe, name));
}

TEST_F(TrayIconTest, ClicksOnTheItemReachTheHandlersOnTheCreatingThread) {
    ASSERT_TRUE(busStarted);
    TestWatcher watcher(bus.Address());
    ASSERT_TRUE(watcher.Ready());
    auto tray = CreateTrayIcon(handlers, bus.Address());
    ASSERT_TRUE(tray);
    const std::string name = ShowRegistered(*tray, watcher);
    ASSERT_FALSE(name.empty());
    struct Click {
        const char* method;
        GVariant* parameters;
    };
    const Click clicks[] = {
        {"Activate", g_variant_new("(ii)", 1, 2)},
        {"ContextMenu", g_variant_new("(ii)", 12, 34)},
        {"SecondaryActivate", g_variant_new("(ii)", 5, 6)},
        {"Scroll", g_variant_new("(is)", 120, "vertical")},
    };
    for (const Click& click : clicks) {
        std::string error;
        GVariant* reply = Call(probe, name, "/StatusNotifierItem", kItemInterface, click.method,
                               click.parameters, &error);
        EXPECT_TRUE(reply != nullptr) << click.method << ": " << error;
        if (reply != nullptr) {
            g_variant_unref(reply);
        }
    }
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(menus, (std::vector<std::pair<int, int>>{{12, 34}}));
}

TEST_F(TrayIconTest, RemoveTakesTheItemOffTheBusOnce) {
    ASSERT_TRUE(busStarted);
    TestWatcher watcher(bus.Address());
    ASSERT_TRUE(watcher.Ready());
    auto tray = CreateTrayIcon(handlers, bus.Address());
    ASSERT_TRUE(tray);
    const std::string name = ShowRegistered(*tray, watcher);
    ASSERT_FALSE(name.empty());
    ASSERT_TRUE(NameHasOwner(probe, name));
    tray->Remove();
    EXPECT_FALSE(NameHasOwner(probe, name));
    std::string error;
    EXPECT_EQ(Call(probe, name, "/StatusNotifierItem", kItemInterface, "Activate",
                   g_variant_new("(ii)", 0, 0), &error),
              nullptr);
    tray->Remove();
    EXPECT_EQ(activations, 0);
    // Shown again, it comes back under a name of its own.
    const std::string again = ShowRegistered(*tray, watcher);
    EXPECT_TRUE(NameHasOwner(probe, again));
    EXPECT_NE(again, name);
}

TEST_F(TrayIconTest, AWatcherThatComesLaterLearnsOfTheItem) {
    ASSERT_TRUE(busStarted);
    StatusNotifierItem item(handlers, bus.Address());
    ASSERT_TRUE(item.Show(iconPath, "Talvane"));
    TestWatcher watcher(bus.Address());
    ASSERT_TRUE(watcher.Ready());
    ASSERT_TRUE(Iterate([&] { return !watcher.Registered().empty(); }));
    EXPECT_TRUE(NameHasOwner(probe, watcher.Registered()[0]));
}

TEST_F(TrayIconTest, WithoutAWatcherOrABusTheStatusIconIsPicked) {
    ASSERT_TRUE(busStarted);
    std::vector<std::string> traces;
    SetTraceHook([&](std::string_view text) { traces.emplace_back(text); });
    EXPECT_EQ(ChooseTrayKind(bus.Address()), TrayKind::kStatusIcon);
    const std::string noBus = "unix:path=" + folder / "nobody";
    EXPECT_EQ(ChooseTrayKind(noBus), TrayKind::kStatusIcon);
    // No GTK display is open in this test: then there is no tray icon at all, and no crash.
    EXPECT_EQ(CreateTrayIcon(handlers, noBus), nullptr);
    EXPECT_EQ(CreateTrayIcon(handlers, bus.Address()), nullptr);
    StatusNotifierItem unreachable(handlers, noBus);
    EXPECT_FALSE(unreachable.Show(iconPath, "Talvane"));
    unreachable.Remove();
    SetTraceHook({});
    EXPECT_FALSE(traces.empty());
}

}  // namespace

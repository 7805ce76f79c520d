// The tray icon on a private session bus of the test's own, with a StatusNotifierWatcher of
// its own, under the test's X display. Everything runs on the test's thread: the item and its
// menu are served on the default main context, so the test calls them asynchronously and
// iterates that context.

#include "app/platform/TrayIcon.h"

#include <gio/gio.h>
#include <gtk/gtk.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "app/console/PrivateDbusDaemon.h"
#include "app/platform/AppIndicatorTray.h"
#include "app/startup/Trace.h"
#include "tests/support/TempFolder.h"

namespace {

// The interface names the item and its menu serve under; the probe reads properties and calls
// methods through them.
constexpr const char* kItemInterface = "org.kde.StatusNotifierItem";
constexpr const char* kMenuInterface = "com.canonical.dbusmenu";

// One bus for the whole run: the library keeps the process's session bus connection.
class SessionBus : public ::testing::Environment {
public:
    // Runs once before the first test. The daemon lives in the temporary folder, and its address
    // is put in the environment so the tray's library opens this private bus as its session bus.
    void SetUp() override {
        started = bus.Start(folder.Path());
        if (started) {
            setenv("DBUS_SESSION_BUS_ADDRESS", bus.Address().c_str(), 1);
        }
        // gtk_init_check returns false instead of ending the process when no display opens; each
        // test asserts on this flag.
        displayOpen = gtk_init_check(nullptr, nullptr);
    }
    // Static so the tests and helpers reach the bus and folder without the environment object; the
    // look's icon paths are built under this folder.
    static inline TempFolder folder;
    static inline PrivateDbusDaemon bus;
    static inline bool started = false;
    static inline bool displayOpen = false;
};
// Registered during static initialisation so gtest runs SetUp before any test; gtest takes
// ownership of the object.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new SessionBus);

// A connection of its own, not the process's shared session connection, registered with the bus so
// it gets a unique name; null when the bus cannot be reached. The watcher and the probe each use
// one, so their calls come from senders other than the tray.
GDBusConnection* Connect() {
    return g_dbus_connection_new_for_address_sync(
        SessionBus::bus.Address().c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
}

// Iterates the default context until the condition holds; false when a guard far beyond any
// answer's time passes first.
bool Iterate(const std::function<bool()>& condition) {
    // The guard is a 20-second timeout on the same context: when it fires, it sets the flag and
    // also wakes the blocking iteration below.
    bool expired = false;
    const guint guard = g_timeout_add_seconds(
        20,
        [](gpointer flag) -> gboolean {
            *static_cast<bool*>(flag) = true;
            return G_SOURCE_REMOVE;
        },
        &expired);
    // Each iteration blocks until some source is ready, so the condition is checked again after
    // every dispatch.
    while (!condition() && !expired) {
        g_main_context_iteration(nullptr, TRUE);
    }
    // An expired guard has already removed itself by returning G_SOURCE_REMOVE, so its id is
    // removed here only while the guard is still attached.
    if (!expired) {
        g_source_remove(guard);
    }
    // The condition is asked once more, so one that came true just as the guard fired still counts
    // as met.
    return condition();
}

// A method call whose answer is awaited on the default context; null when it fails.
GVariant* Call(GDBusConnection* connection, const std::string& name, const std::string& path,
               const char* interface, const char* method, GVariant* parameters) {
    // The callback writes the reply and sets done, which is what Iterate waits for.
    struct Result {
        bool done = false;
        GVariant* reply = nullptr;
    } result;
    // The call's own 10-second timeout is shorter than Iterate's 20-second guard, so an unanswered
    // call still ends with done set and a null reply. The error is dropped, and floating
    // parameters are consumed by the call.
    g_dbus_connection_call(
        connection, name.c_str(), path.c_str(), interface, method, parameters, nullptr,
        G_DBUS_CALL_FLAGS_NONE, 10000, nullptr,
        [](GObject* source, GAsyncResult* async, gpointer data) {
            auto* r = static_cast<Result*>(data);
            r->reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), async, nullptr);
            r->done = true;
        },
        &result);
    Iterate([&] { return result.done; });
    return result.reply;
}

// The desktop's side: owns org.kde.StatusNotifierWatcher and notes who registers what.
class TestWatcher {
public:
    // The watcher uses a connection of its own, so its name and object belong to a sender other
    // than the tray's and the probe's. It declares one method and two properties.
    TestWatcher() : connection_(Connect()) {
        static const char* xml =
            "<node><interface name='org.kde.StatusNotifierWatcher'>"
            "<method name='RegisterStatusNotifierItem'><arg name='service' type='s'/></method>"
            "<property name='IsStatusNotifierHostRegistered' type='b' access='read'/>"
            "<property name='ProtocolVersion' type='i' access='read'/>"
            "</interface></node>";
        node_ = g_dbus_node_info_new_for_xml(xml, nullptr);
        static const GDBusInterfaceVTable vtable = {
            &TestWatcher::OnMethod, &TestWatcher::OnProperty, nullptr, {}};
        if (connection_ == nullptr) {
            return;
        }
        // The object is exported before the name is taken, so a client that sees the name appear
        // can call it at once.
        object_ = g_dbus_connection_register_object(connection_, "/StatusNotifierWatcher",
                                                    node_->interfaces[0], &vtable, this, nullptr,
                                                    nullptr);
        // Call turns the default context, so pending work of a tray that already exists can run
        // during this constructor.
        GVariant* reply = Call(connection_, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                               "org.freedesktop.DBus", "RequestName",
                               g_variant_new("(su)", "org.kde.StatusNotifierWatcher", 4u));
        guint32 result = 0;
        if (reply != nullptr) {
            g_variant_get(reply, "(u)", &result);
            g_variant_unref(reply);
        }
        // Ready only for a reply of 1. A failed call leaves result at 0, and the watcher is then
        // not ready.
        ready_ = result == 1;
    }
    ~TestWatcher() {
        if (connection_ != nullptr) {
            g_dbus_connection_unregister_object(connection_, object_);
            // Closing the connection gives up both the name and the exported object.
            g_dbus_connection_close_sync(connection_, nullptr, nullptr);
            g_object_unref(connection_);
        }
        g_dbus_node_info_unref(node_);
        // The name goes with the connection: wait until the bus says so.
        GDBusConnection* probe = Connect();
        // owned starts TRUE, so a failed call counts as still owned and polling goes on until the
        // guard. Waiting here keeps the next test from meeting this watcher's name.
        Iterate([&] {
            GVariant* reply =
                Call(probe, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                     "NameHasOwner", g_variant_new("(s)", "org.kde.StatusNotifierWatcher"));
            gboolean owned = TRUE;
            if (reply != nullptr) {
                g_variant_get(reply, "(b)", &owned);
                g_variant_unref(reply);
            }
            return !owned;
        });
        g_object_unref(probe);
    }
    bool Ready() const { return ready_; }
    // Who registered: the sender's bus name and the item it named (a path or a name).
    struct Registration {
        std::string sender;
        std::string item;
    };
    const std::vector<Registration>& Registered() const { return registered_; }

private:
    // Every method call is recorded as a registration, since only one method is declared: the
    // caller's unique name and its string argument are kept, and an empty reply is returned.
    static void OnMethod(GDBusConnection*, const gchar* sender, const gchar*, const gchar*,
                         const gchar*, GVariant* parameters, GDBusMethodInvocation* invocation,
                         gpointer self) {
        const gchar* service = nullptr;
        g_variant_get(parameters, "(&s)", &service);
        static_cast<TestWatcher*>(self)->registered_.push_back({sender, service});
        g_dbus_method_invocation_return_value(invocation, nullptr);
    }
    // ProtocolVersion answers 0. The other declared property, IsStatusNotifierHostRegistered,
    // answers true, so the item sees a host.
    static GVariant* OnProperty(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                                const gchar* property, GError**, gpointer) {
        return g_strcmp0(property, "ProtocolVersion") == 0 ? g_variant_new_int32(0)
                                                           : g_variant_new_boolean(TRUE);
    }

    GDBusConnection* connection_;
    GDBusNodeInfo* node_ = nullptr;
    guint object_ = 0;
    bool ready_ = false;
    std::vector<Registration> registered_;
};

// One entry of the menu as the host reads it over dbusmenu.
struct MenuEntry {
    // These defaults stand when GetLayout leaves a property out: enabled stays true, and label and
    // type stay empty.
    int id = 0;
    std::string label;
    std::string type;
    bool enabled = true;
    bool operator==(const MenuEntry&) const = default;
};

class TrayIconTest : public ::testing::Test {
protected:
    // An ASSERT here fails each test at once when the shared bus or display is missing. The probe
    // plays the tray host; the handlers only count calls.
    void SetUp() override {
        ASSERT_TRUE(SessionBus::started);
        ASSERT_TRUE(SessionBus::displayOpen);
        probe = Connect();
        ASSERT_NE(probe, nullptr);
        handlers.activate = [this] { ++activations; };
        handlers.exit = [this] { ++exits; };
        look.iconPath = SessionBus::folder / "tray/battery-060-charging.png";
        look.tip = "Talvane Veyra — Wireless — 64 %, charging";
        look.openText = "Open Talvane";
        look.statusText = "Wireless — 64 %, charging";
        look.exitText = "Exit";
    }
    void TearDown() override {
        if (probe != nullptr) {
            g_dbus_connection_close_sync(probe, nullptr, nullptr);
            g_object_unref(probe);
        }
    }

    // Properties.Get on the registered item's sender, with the reply's (v) unwrapped. Null means
    // the call failed, as it does once the object is gone.
    GVariant* Property(const char* interface, const std::string& path, const char* property) {
        GVariant* reply = Call(probe, item.sender, path, "org.freedesktop.DBus.Properties", "Get",
                               g_variant_new("(ss)", interface, property));
        if (reply == nullptr) {
            return nullptr;
        }
        GVariant* value = nullptr;
        g_variant_get(reply, "(v)", &value);
        g_variant_unref(reply);
        return value;
    }
    std::string TextProperty(const char* property) {
        GVariant* value = Property(kItemInterface, item.item, property);
        std::string text =
            value != nullptr && (g_variant_is_of_type(value, G_VARIANT_TYPE_STRING) ||
                                 g_variant_is_of_type(value, G_VARIANT_TYPE_OBJECT_PATH))
                ? g_variant_get_string(value, nullptr)
                : "<none>";
        if (value != nullptr) {
            g_variant_unref(value);
        }
        return text;
    }
    std::vector<MenuEntry> MenuLayout(const std::string& menuPath) {
        // GetLayout from root id 0, with depth -1 for the whole tree and an empty name list so
        // every property is returned.
        const char* none[] = {nullptr};
        GVariant* reply = Call(probe, item.sender, menuPath, kMenuInterface, "GetLayout",
                               g_variant_new("(ii^as)", 0, -1, none));
        std::vector<MenuEntry> entries;
        if (reply == nullptr) {
            return entries;
        }
        // The reply's second child is the root entry, and the root's third child is the array of
        // its children. Each child is boxed in a variant holding an id, properties and children;
        // only this top level is read.
        GVariant* root = g_variant_get_child_value(reply, 1);
        GVariant* children = g_variant_get_child_value(root, 2);
        for (gsize i = 0; i < g_variant_n_children(children); ++i) {
            GVariant* boxed = g_variant_get_child_value(children, i);
            GVariant* child = g_variant_get_variant(boxed);
            MenuEntry entry;
            GVariant* properties = nullptr;
            g_variant_get(child, "(i@a{sv}@av)", &entry.id, &properties, nullptr);
            const gchar* text = nullptr;
            if (g_variant_lookup(properties, "label", "&s", &text)) {
                entry.label = text;
            }
            if (g_variant_lookup(properties, "type", "&s", &text)) {
                entry.type = text;
            }
            gboolean enabled = TRUE;
            if (g_variant_lookup(properties, "enabled", "b", &enabled)) {
                entry.enabled = enabled;
            }
            entries.push_back(entry);
            g_variant_unref(properties);
            g_variant_unref(child);
            g_variant_unref(boxed);
        }
        g_variant_unref(children);
        g_variant_unref(root);
        g_variant_unref(reply);
        return entries;
    }
    // The host's click on a menu entry.
    void Click(const std::string& menuPath, int id) {
        // Sends Event with the entry's id, the clicked event, an int32 0 as data and timestamp 0.
        // A failing ASSERT here ends only this helper, not the test.
        GVariant* reply = Call(probe, item.sender, menuPath, kMenuInterface, "Event",
                               g_variant_new("(isvu)", id, "clicked", g_variant_new_int32(0), 0u));
        ASSERT_NE(reply, nullptr);
        g_variant_unref(reply);
    }
    // The item the shown tray registers; false when it does not.
    bool ShowRegistered(TrayIcon& tray, TestWatcher& watcher) {
        // Counting before Show lets the wait accept only a registration made by this Show.
        const std::size_t before = watcher.Registered().size();
        if (!tray.Show(look) || !Iterate([&] { return watcher.Registered().size() > before; })) {
            return false;
        }
        // The newest registration is this tray's.
        item = watcher.Registered().back();
        // A path names an object of the sender; a name, the sender's default path.
        if (item.item.empty() || item.item[0] != '/') {
            item.sender = item.item;
            item.item = "/StatusNotifierItem";
        }
        return true;
    }

    GDBusConnection* probe = nullptr;
    TrayHandlers handlers;
    TrayLook look;
    TestWatcher::Registration item;
    int activations = 0;
    int exits = 0;
};

TEST_F(TrayIconTest, TheItemOffersItsPictureTitleAndMenuOverTheBus) {
    TestWatcher watcher;
    ASSERT_TRUE(watcher.Ready());
    // With the watcher holding its name, the choice falls on the item, and CreateTrayIcon makes
    // that kind.
    ASSERT_EQ(ChooseTrayKind(), TrayKind::kStatusNotifierItem);
    auto tray = CreateTrayIcon(handlers);
    ASSERT_TRUE(tray);
    ASSERT_TRUE(ShowRegistered(*tray, watcher));

    EXPECT_EQ(TextProperty("Category"), "ApplicationStatus");
    EXPECT_EQ(TextProperty("Status"), "Active");
    // The path folder/tray/battery-060-charging.png gives IconName battery-060-charging and
    // IconThemePath folder/tray: the name without .png, looked up in that folder.
    EXPECT_EQ(TextProperty("IconName"), "battery-060-charging");
    EXPECT_EQ(TextProperty("IconThemePath"), SessionBus::folder / "tray");
    EXPECT_EQ(TextProperty("Title"), look.tip);
    const std::string menu = TextProperty("Menu");
    // rfind from position 0 finds a '/' only at the start, so Menu must read as an object path.
    ASSERT_EQ(menu.rfind('/', 0), 0u) << menu;

    std::vector<MenuEntry> entries = MenuLayout(menu);
    // Four top-level entries: open, the status line, a separator and exit.
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].label, "Open Talvane");
    EXPECT_TRUE(entries[0].enabled);
    EXPECT_EQ(entries[1].label, "Wireless — 64 %, charging");
    EXPECT_FALSE(entries[1].enabled);  // a line to read, not to click
    EXPECT_EQ(entries[2].type, "separator");
    EXPECT_EQ(entries[3].label, "Exit");

    // The host's clicks reach the handlers.
    Click(menu, entries[0].id);
    // The click reaches the handler through the default context, which Iterate keeps turning.
    EXPECT_TRUE(Iterate([&] { return activations == 1; }));
    Click(menu, entries[3].id);
    EXPECT_TRUE(Iterate([&] { return exits == 1; }));
    // The exit entry did not also call activate.
    EXPECT_EQ(activations, 1);

    // A new look: the picture, the title and the menu's line follow.
    look.iconPath = SessionBus::folder / "tray/battery-010.png";
    look.tip = "Talvane Veyra — Wireless — 10 %";
    look.statusText = "Wireless — 10 %";
    // A Cyrillic label checks that text beyond ASCII reaches the menu unchanged.
    look.exitText = "Выход";
    EXPECT_TRUE(tray->Show(look));
    // The new picture is polled over the bus until it appears; the title is read once after that.
    EXPECT_TRUE(Iterate([&] { return TextProperty("IconName") == "battery-010"; }));
    EXPECT_EQ(TextProperty("Title"), look.tip);
    // The layout is fetched again until it carries both new texts.
    EXPECT_TRUE(Iterate([&] {
        entries = MenuLayout(menu);
        return entries.size() == 4 && entries[1].label == "Wireless — 10 %" &&
               entries[3].label == "Выход";
    }));
    // There is still one registration, because showing again updated the item rather than
    // registering another.
    EXPECT_EQ(watcher.Registered().size(), 1u);

    // Removed, the item is off the bus; a second Remove does nothing.
    tray->Remove();
    // Property returns null once the item's object no longer answers.
    EXPECT_TRUE(Iterate([&] { return Property(kItemInterface, item.item, "Id") == nullptr; }));
    // Nothing is checked after the second Remove beyond its returning.
    tray->Remove();
}

// A panel started after the program gets the item; once it ends, no tray host is left (this
// display has no X11 tray), which the window asks before it hides to the tray.
TEST_F(TrayIconTest, TheIconFollowsAWatcherThatComesAndGoes) {
    // No watcher exists yet, so the tray starts as the status icon; this display has no X11 tray,
    // so there is no host.
    auto tray = CreateTrayIcon(handlers);
    ASSERT_TRUE(tray);
    EXPECT_TRUE(tray->Show(look));
    EXPECT_FALSE(tray->HasHost());
    {
        TestWatcher watcher;
        ASSERT_TRUE(watcher.Ready());
        // The watcher's arrival makes the tray register an item with it, and only then is there a
        // host.
        EXPECT_TRUE(Iterate([&] { return watcher.Registered().size() == 1; }));
        EXPECT_TRUE(tray->HasHost());
    }
    // The watcher's destructor waits until its name has left the bus, but the tray may notice
    // later, so HasHost is polled.
    EXPECT_TRUE(Iterate([&] { return !tray->HasHost(); }));
    tray->Remove();
}

TEST_F(TrayIconTest, WithoutAWatcherTheStatusIconCarriesTheSameMenu) {
    std::vector<std::string> traces;
    // Traces are caught to see that a choice without a watcher is reported; the hook is cleared
    // again before the tray is made.
    SetTraceHook([&](std::string_view text) { traces.emplace_back(text); });
    EXPECT_EQ(ChooseTrayKind(), TrayKind::kStatusIcon);
    // A socket path in the folder where nothing listens: with no bus at all, the choice is still
    // the status icon.
    const std::string noBus = "unix:path=" + SessionBus::folder / "nobody";
    EXPECT_EQ(ChooseTrayKind(noBus), TrayKind::kStatusIcon);
    SetTraceHook({});
    // Something was traced while the hook was set.
    EXPECT_FALSE(traces.empty());

    auto tray = CreateTrayIcon(handlers);
    ASSERT_TRUE(tray);
    EXPECT_TRUE(tray->Show(look));
    // Its menu pops up in this process, with the look's texts.
    tray->PopUpMenu();
    GtkWidget* shown = nullptr;
    // A popped-up menu sits in a toplevel window of its own; the wait ends once one of them holds
    // a mapped menu.
    ASSERT_TRUE(Iterate([&] {
        GList* toplevels = gtk_window_list_toplevels();
        for (GList* w = toplevels; w != nullptr; w = w->next) {
            GtkWidget* child = gtk_bin_get_child(GTK_BIN(w->data));
            if (child != nullptr && GTK_IS_MENU(child) && gtk_widget_get_mapped(child)) {
                shown = child;
            }
        }
        g_list_free(toplevels);
        return shown != nullptr;
    }));
    std::vector<std::string> labels;
    GList* items = gtk_container_get_children(GTK_CONTAINER(shown));
    for (GList* i = items; i != nullptr; i = i->next) {
        labels.emplace_back(gtk_menu_item_get_label(GTK_MENU_ITEM(i->data)));
    }
    g_list_free(items);
    // The expected list has an empty text where the separator stands.
    EXPECT_EQ(labels,
              (std::vector<std::string>{"Open Talvane", "Wireless — 64 %, charging", "", "Exit"}));
    // The menu is closed before the icon is removed.
    gtk_menu_popdown(GTK_MENU(shown));
    tray->Remove();
    // As in the first test, the second Remove must do nothing.
    tray->Remove();
}

}  // namespace

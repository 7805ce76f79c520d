/*
 * A gtest fixture for tests that open real X11 windows through the GTK platform. The suite
 * installs one GTK platform before its first test and removes it after its last. Each test caches
 * the X display of GDK's default display. Serve, RunUntil and Settle then pump three things
 * together: the platform's queued work, the X connection and GLib's main context.
 */
#include <chrono>

#include "quorl/platform/GtkPlatform.h"
#include "quorl/platform/PlatformTestFixture.h"

// X11 last: its macros clash with names in the headers above.
#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace Quorl::Testing {

void GtkFixture::SetUpTestSuite() {
    auto gtk = CreateGtkPlatform();
    // ASSERT_NE returns from this function on failure, so Install is never reached without a
    // display.
    ASSERT_NE(gtk, nullptr) << "no display (the test runs under xvfb-run)";
    Platform::Install(std::move(gtk));
}

void GtkFixture::TearDownTestSuite() {
    Platform::Install(nullptr);
}

void GtkFixture::SetUp() {
    display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
}

// One round of pumping. XSync waits until the server has handled every request sent so far, so the
// events they cause are queued before GLib's non-blocking iteration looks for them. The 2 ms sleep
// keeps RunUntil from spinning.
void GtkFixture::Serve() {
    DispatchQueued(Platform::Current());
    XSync(display, False);
    g_main_context_iteration(nullptr, FALSE);
    g_usleep(2000);
}

// done is checked before each round, so an already true condition returns true without serving.
// With limitMs 500 it gives false on the first check after the deadline.
bool GtkFixture::RunUntil(const std::function<bool()>& done, int limitMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        Serve();
    }
    return true;
}

void GtkFixture::Settle() {
    XSync(display, False);
    // Bounded: an animation that is running keeps a timer due for a while.
    for (int round = 0; round < 1000; ++round) {
        DispatchQueued(Platform::Current());
        // Returns as soon as queued work has been dispatched and GLib has nothing due.
        if (!g_main_context_pending(nullptr)) {
            return;
        }
        g_main_context_iteration(nullptr, FALSE);
    }
}

}  // namespace Quorl::Testing

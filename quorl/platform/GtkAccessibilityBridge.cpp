#include "quorl/platform/GtkAccessibilityBridge.h"

#include <dlfcn.h>
#include <glib.h>

namespace Quorl {

namespace {

constexpr const char* kNoBridge = "NO_AT_BRIDGE";
bool held = false;
bool started = false;

gboolean StartLate(gpointer) {
    StartAccessibilityBridge();
    return G_SOURCE_REMOVE;
}

}  // namespace

void HoldAccessibilityBridge() {
    if (g_getenv(kNoBridge) != nullptr) {
        return;  // the user's choice
    }
    held = g_setenv(kNoBridge, "1", TRUE) != FALSE;
}

void ReleaseAccessibilityBridge() {
    if (!held) {
        return;
    }
    // Not for the programs this one starts.
    g_unsetenv(kNoBridge);
    g_timeout_add_seconds(1, StartLate, nullptr);
}

void StartAccessibilityBridge() {
    if (!held || started) {
        return;
    }
    started = true;
    // GTK links the bridge; its start is looked up rather than built against.
    using Init = int (*)(int*, char***);
    if (auto init = reinterpret_cast<Init>(dlsym(RTLD_DEFAULT, "atk_bridge_adaptor_init"))) {
        init(nullptr, nullptr);
    }
}

}  // namespace Quorl

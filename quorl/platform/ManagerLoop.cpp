/*
 * Runs the Manager's message loop with a filter that drops any message arriving while Alt and F4
 * are both held, so the shortcut cannot close a toolkit window.
 */
#include "quorl/platform/ManagerLoop.h"

#include "quorl/platform/MessageLoop.h"
#include "quorl/platform/Platform.h"
#include "quorl/platform/VirtualKeys.h"
#include "quorl/render/Manager.h"

namespace Quorl {

BOOL ManagerPreTranslateMessage(MSG*) {
    const Platform& platform = Platform::Current();
    // Only the platform's key state is consulted, never the message, so every message kind is
    // dropped during the chord.
    return platform.IsKeyHeld(VK_MENU) && platform.IsKeyHeld(VK_F4) ? TRUE : FALSE;
}

void ManagerMessageLoop() {
    RunMessageLoop([](MSG& msg) { return ManagerPreTranslateMessage(&msg) != FALSE; });
}

void Manager::MessageLoop() {
    ManagerMessageLoop();
}

BOOL Manager::PreTranslateMessage(MSG* msg) {
    return ManagerPreTranslateMessage(msg);
}

}  // namespace Quorl

/*
 * Drives the button tooltip bubble through the paint manager: showing maps a client point to
 * screen coordinates, sets the text, arrow type and mode, then shows it under ownerId; hiding
 * passes the same id.
 */
#include "quorl/controls/button/ButtonBubble.h"

#include "quorl/paint/PaintManager.h"
#include "quorl/platform/Platform.h"

namespace Quorl {

namespace {
constexpr int kBubbleArrowLeft = 5;
}

void ShowButtonBubble(PaintManager* manager, const CString& text, CPoint client, int mode,
                      UINT ownerId) {
    // Without a manager, a window to map the point through, or text, nothing is shown.
    if (!manager || !manager->GetPaintWnd() || text.IsEmpty()) {
        return;
    }
    POINT pt{client.x, client.y};
    Platform::Current().ClientToScreen(manager->GetPaintWnd(), pt);
    manager->SetAirBladderMsg(text, pt, static_cast<AIRBLADDER_TYPE>(kBubbleArrowLeft),
                              static_cast<AIRBLADDER_MODE>(mode));
    manager->ShowAirBladder(SW_SHOWNA, static_cast<int>(ownerId));
}

void HideButtonBubble(PaintManager* manager, UINT ownerId) {
    if (manager) {
        manager->ShowAirBladder(SW_HIDE, static_cast<int>(ownerId));
    }
}

}  // namespace Quorl

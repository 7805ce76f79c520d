/*
 * Paints a nine-grid skin frame, then an icon frame at the icon rectangle's left, vertically
 * centred, then the title centred over the button in a colour chosen for each state.
 */
#include "quorl/controls/button/CIconButton.h"

#include <algorithm>

#include "quorl/render/Canvas.h"

namespace Quorl {

CIconButton::CIconButton(MObject* parent, UINT id, CRect rect, const wchar_t* title, BOOL visible,
                         BOOL enabled)
    : MButton(parent, id, rect, title, visible, enabled) {}

void CIconButton::SetTextButtonColor(Color normal, Color hover, Color pressed, Color disabled) {
    m_stateColors[Normal] = normal;
    m_stateColors[Hover] = hover;
    m_stateColors[Pressed] = pressed;
    m_stateColors[Disabled] = disabled;
    UpdateControl(TRUE);
}

Color CIconButton::GetStateTextColor(int state) const {
    // An out-of-range state is clamped: 7 gives the Disabled colour at index 3, and -1 gives
    // Normal.
    return m_stateColors[std::clamp(state, 0, 3)];
}

void CIconButton::DrawFrame(Canvas& c, int frame, const CRect& box) {
    DrawSkinNine(c, frame, box, m_frameCorner);
    if (m_icon) {
        // The icon is vertically centred on the box: a 30-pixel box and a 16-pixel icon give y =
        // 7. The icon frame follows the button frame.
        DrawIconFrame(c, frame, m_iconRect.left, (box.Height() - m_iconHeight) / 2);
    }
    DrawTitle(c, box, TitleColor(frame), m_vAlign);
}

}  // namespace Quorl

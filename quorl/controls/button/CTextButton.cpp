/*
 * A push button that draws only its title, over the whole box with the base's vertical alignment,
 * in one of four settable colours chosen by state.
 */
#include "quorl/controls/button/CTextButton.h"

#include <algorithm>

namespace Quorl {

CTextButton::CTextButton(MObject* parent, UINT id, CRect rect, const wchar_t* title, BOOL visible,
                         BOOL enabled)
    : MButton(parent, id, rect, title, visible, enabled) {}

void CTextButton::SetTextButtonColor(Color normal, Color hover, Color pressed, Color disabled) {
    m_stateColors[Normal] = normal;
    m_stateColors[Hover] = hover;
    m_stateColors[Pressed] = pressed;
    m_stateColors[Disabled] = disabled;
    UpdateControl(TRUE);
}

Color CTextButton::GetStateTextColor(int state) const {
    // An out-of-range state is clamped to 0..3.
    return m_stateColors[std::clamp(state, 0, 3)];
}

void CTextButton::DrawFrame(Canvas& c, int frame, const CRect& box) {
    // No skin or icon is painted, only the text.
    DrawTitle(c, box, TitleColor(frame), m_vAlign);
}

}  // namespace Quorl

#pragma once

#include "quorl/controls/button/MButton.h"

namespace Quorl {

// A push button with an icon at the left of its icon rectangle (the icon strip's frame for
// each state, or its only frame) and the title centred over the whole button, in a colour of
// its own for each state.
class CIconButton : public MButton {
public:
    CIconButton(MObject* parent, UINT id, CRect rect, const wchar_t* title, BOOL visible,
                BOOL enabled);

    void SetTextButtonColor(Color normal, Color hover, Color pressed, Color disabled);
    Color GetStateTextColor(int state) const;

protected:
    void DrawFrame(Canvas& c, int frame, const CRect& box) override;
    Color TitleColor(int frame) const override { return GetStateTextColor(frame); }

    Color m_stateColors[4] = {Color(0xFFFFFFFF), Color(0xFFFFFFFF), Color(0xFFFFFFFF),
                              Color(0xFF323232)};
};

}  // namespace Quorl

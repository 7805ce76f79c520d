#pragma once

#include "quorl/controls/button/MButton.h"

namespace Quorl {

// A push button without an image: its title alone, in a colour for each state.
class CTextButton : public MButton {
public:
    CTextButton(MObject* parent, UINT id, CRect rect, const wchar_t* title, BOOL visible,
                BOOL enabled);

    void SetTextButtonColor(Color normal, Color hover, Color pressed, Color disabled);
    Color GetStateTextColor(int state) const;

protected:
    void DrawFrame(Canvas& c, int frame, const CRect& box) override;
    Color TitleColor(int frame) const override { return GetStateTextColor(frame); }

private:
    Color m_stateColors[4] = {Color(0xFFB8D3EF), Color(0xFFFFFFFF), Color(0xFF96B0CC),
                              Color(0xFF808080)};
};

}  // namespace Quorl

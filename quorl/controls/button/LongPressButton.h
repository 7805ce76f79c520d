#pragma once

#include "quorl/controls/button/MButton.h"

namespace Quorl {

// A push button that, while held down, sends notification 32 on every animation tick.
class LongPressButton : public MButton {
public:
    LongPressButton(MObject* parent, UINT id, CRect rect, const wchar_t* title, BOOL visible,
                    BOOL enabled);

    BOOL OnControlLButtonDown(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonUp(UINT flags, CPoint pt) override;
    void SetControlEnabled(BOOL enabled) override;
    BOOL OnControlTimer() override;

private:
    void StopRepeating();
};

}  // namespace Quorl

#pragma once

#include "quorl/controls/button/MButton.h"

namespace Quorl {

// A push button whose status selects the drawing: 0 the plain button, 1 with a red mark at its
// top-right corner (an upgrade waits), 2 busy (the disabled look, clicks ignored).
class UpgradeButton : public MButton {
public:
    enum Status { StatusNone = 0, StatusAvailable = 1, StatusBusy = 2 };

    UpgradeButton(MObject* parent, UINT id, CRect rect, const wchar_t* title, BOOL visible,
                  BOOL enabled);

    // Values outside 0..2 are refused (0, status kept).
    BOOL SetUpgradeStatus(int status);
    int GetUpgradeStatus() const { return m_status; }
    BOOL OnControlMouseMove(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonDown(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonUp(UINT flags, CPoint pt) override;

protected:
    void DrawFrame(Canvas& c, int frame, const CRect& box) override;

private:
    int m_status = StatusNone;
};

}  // namespace Quorl

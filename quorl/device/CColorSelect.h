#pragma once

#include "quorl/controls/container/MPanel.h"

namespace Quorl {

class CColorButton;

// A row of seven preset colour swatches (ids 631–637): red, green, blue, yellow, magenta, cyan
// and white. A press on one checks it and notifies 27 with its index and colour; the
// swatches' own notifications are passed up as well.
class CColorSelect : public MPanel {
public:
    static constexpr UINT kFirstId = 631;
    static constexpr int kCount = 7;
    static constexpr int kSize = 20;
    static constexpr int kGap = 8;
    static constexpr COLORREF kColours[kCount] = {255,      65280,    16711680, 65535,
                                                  16711935, 16776960, 16777215};

    CColorSelect(MObject* parent, UINT id, CRect rect, BOOL visible);

    void InitControl(PaintManager* manager) override;
    // A named group of its swatches.
    void DescribeAccessible(AccessibleInfo& info) override;
    void SetControlRect(CRect rect) override;
    LRESULT OnMessage(UINT id, UINT code, UINT wParam, LONG lParam) override;

    // Checks swatch i (0–6); −1 unchecks all. False for other values.
    bool SetColorIndex(int index);
    // The checked swatch, or −1.
    int GetColorIndex() const;
    CColorButton* GetButton(int index) const;

private:
    void Place();
    CColorButton* m_buttons[kCount] = {};
};

}  // namespace Quorl

/*
 * Lays out a row of seven colour swatches. They are created once with empty rects. Place positions
 * them and runs again on every resize, so they track the panel.
 */
#include "quorl/device/CColorSelect.h"

#include "quorl/controls/button/CColorButton.h"

namespace Quorl {

CColorSelect::CColorSelect(MObject* parent, UINT id, CRect rect, BOOL visible)
    : MPanel(parent, id, rect, visible) {
    SetScrollEnabled(FALSE);
}

void CColorSelect::InitControl(PaintManager* manager) {
    MPanel::InitControl(manager);
    // Later InitControl calls keep the existing swatches.
    if (m_buttons[0]) {
        return;
    }
    for (int i = 0; i < kCount; ++i) {
        auto* b = new CColorButton(this, kFirstId + i, CRect(), TRUE, TRUE);
        b->SetColor(kColours[i]);
        b->SetGroupName(L"clr_select_group");
        m_buttons[i] = static_cast<CColorButton*>(AddControl(b));
    }
    Place();
}

void CColorSelect::SetControlRect(CRect rect) {
    MPanel::SetControlRect(rect);
    Place();
}

void CColorSelect::Place() {
    for (int i = 0; i < kCount; ++i) {
        if (m_buttons[i]) {
            // Each swatch is 20 wide every 28 and centred vertically: in a 30-high panel, swatch 3
            // sits at left + 84, top + 5.
            const int x = m_rect.left + i * (kSize + kGap);
            const int y = m_rect.top + (m_rect.Height() - kSize) / 2;
            m_buttons[i]->SetControlRect(CRect(x, y, x + kSize, y + kSize));
        }
    }
}

bool CColorSelect::SetColorIndex(int index) {
    // −1 is accepted and unchecks every swatch.
    if (index < -1 || index >= kCount) {
        return false;
    }
    for (int i = 0; i < kCount; ++i) {
        if (m_buttons[i]) {
            m_buttons[i]->SetControlCheck(i == index);
        }
    }
    return true;
}

int CColorSelect::GetColorIndex() const {
    for (int i = 0; i < kCount; ++i) {
        // The first checked swatch wins.
        if (m_buttons[i] && m_buttons[i]->GetCheck()) {
            return i;
        }
    }
    return -1;
}

CColorButton* CColorSelect::GetButton(int index) const {
    return index >= 0 && index < kCount ? m_buttons[index] : nullptr;
}

LRESULT CColorSelect::OnMessage(UINT id, UINT code, UINT wParam, LONG lParam) {
    // The base handles the message first, and the colour notification follows it.
    const LRESULT result = MPanel::OnMessage(id, code, wParam, lParam);
    const int index = static_cast<int>(id) - static_cast<int>(kFirstId);
    // wParam carries the index and lParam the swatch's COLORREF; index 2, for example, sends
    // 16711680.
    if (code == NOTIFY_LBUTTONDOWN && index >= 0 && index < kCount) {
        SendMessageW(NOTIFY_COLOR, static_cast<UINT>(index), static_cast<LONG>(kColours[index]));
    }
    return result;
}

void CColorSelect::DescribeAccessible(AccessibleInfo& info) {
    info.role = AccessibleRole::Panel;
    info.name = m_title.GetString();
}

}  // namespace Quorl

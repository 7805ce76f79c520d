/*
 * Implements the colour swatch as a four-state button whose state comes from StateFor, where
 * disabled wins over checked and checked wins over hover. A press checks the swatch at once,
 * clears the checked flag of visible, enabled siblings of the same class and group name, and
 * notifies NOTIFY_LBUTTONDOWN. A release inside after that press notifies NOTIFY_CLICKED. SetCheck
 * and SetControlCheck change the value from code, and DrawFrame paints the fill, adding an outline
 * for every frame but Normal.
 */
#include "quorl/controls/button/CColorButton.h"

#include "quorl/controls/button/ButtonGroup.h"
#include "quorl/render/Canvas.h"

namespace Quorl {

CColorButton::CColorButton(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL enabled)
    : StateButton(parent, id, rect, L"", visible, enabled) {
    m_state = StateFor(false);
}

// A checked swatch keeps its outline when the pointer leaves it, so the chosen colour stays
// marked.
int CColorButton::StateFor(bool inside) const {
    if (!m_enabled) {
        return Disabled;
    }
    if (m_checked) {
        return Checked;
    }
    return inside ? Hover : Normal;
}

BOOL CColorButton::OnControlMouseMove(UINT, CPoint pt) {
    if (!m_enabled) {
        return 0;
    }
    // While a press is held the Checked state set by the press is kept, so dragging off and back
    // does not change the frame until the release.
    if (!m_pressed) {
        SetState(StateFor(Inside(pt)));
    }
    return Inside(pt);
}

BOOL CColorButton::OnControlLButtonDown(UINT, CPoint pt) {
    if (!m_enabled || !Inside(pt)) {
        return 0;
    }
    m_pressed = 1;
    // The value changes on the press, not the release: a press that ends outside still leaves the
    // swatch checked, because the release then falls to StateFor(false), which is Checked.
    m_checked = 1;
    SetState(Checked);
    // Runs after m_checked is set, since ResetGroupCheck returns at once for an unchecked swatch.
    ResetGroupCheck();
    SendMessageW(NOTIFY_LBUTTONDOWN, 0, 0);
    return 1;
}

BOOL CColorButton::OnControlLButtonUp(UINT, CPoint pt) {
    if (!m_enabled) {
        return 0;
    }
    // Captured before clearing, so a release inside with no press on this swatch updates the frame
    // but sends no click.
    const bool wasPressed = m_pressed;
    m_pressed = 0;
    if (!Inside(pt)) {
        SetState(StateFor(false));
        return 0;
    }
    // Checked in the usual case, because the press already set m_checked.
    SetState(m_checked ? Checked : Hover);
    if (wasPressed) {
        SendMessageW(NOTIFY_CLICKED, 0, 0);
    }
    return 1;
}

void CColorButton::SetControlEnabled(BOOL enabled) {
    StateButton::SetControlEnabled(enabled);
    m_pressed = 0;
    // Any held press is dropped and the state is recomputed as if the pointer were outside.
    m_state = StateFor(false);
}

void CColorButton::SetColor(COLORREF colour) {
    if (colour != m_colour) {
        m_colour = colour;
        UpdateControl(TRUE);
    }
}

BOOL CColorButton::SetCheck(BOOL check) {
    if (!m_enabled) {
        return m_checked;
    }
    // Any nonzero value becomes 1 so it compares equal to the stored flag: SetCheck(5) on a
    // checked swatch changes nothing.
    check = check ? 1 : 0;
    if (check != m_checked) {
        SetControlCheck(check);
        // Also runs when the swatch is unchecked, where it returns without touching the group.
        ResetGroupCheck();
    }
    return m_checked;
}

void CColorButton::SetControlCheck(BOOL check) {
    m_checked = check ? 1 : 0;
    SetState(StateFor(false));
}

void CColorButton::ResetGroupCheck() {
    if (!m_checked) {
        return;
    }
    const wchar_t* cls = GetClassNameW();
    ForEachSibling(*this, [&](MControl& sibling) {
        // Hidden or disabled siblings are skipped and keep their own value.
        if (!sibling.IsClass(cls) || !sibling.IsVisible() || !sibling.IsEnabled()) {
            return;
        }
        auto* other = dynamic_cast<CColorButton*>(&sibling);
        if (other && other->m_group == m_group && other->m_checked) {
            other->m_checked = 0;
            // The sibling gets no notification, only its rest frame.
            other->SetState(other->StateFor(false));
        }
    });
}

void CColorButton::DrawFrame(Canvas& c, int frame, const CRect& box) {
    c.FillSolidRect(box, m_colour);
    // Normal is the bare fill. Hover and Checked add a white 2-pixel outline inset by 1 pixel, and
    // Disabled adds a grey one.
    if (frame == Normal) {
        return;
    }
    CRect outline = box;
    outline.DeflateRect(1, 1);
    c.DrawRectangle(outline, Color(frame == Disabled ? 0xFF808080 : 0xFFFFFFFF), 2.0f);
}

void CColorButton::DescribeAccessible(AccessibleInfo& info) {
    // A swatch with an empty group name reports as a toggle button, and a grouped one as a radio
    // button.
    DescribeButton(
        info, m_group.IsEmpty() ? AccessibleRole::ToggleButton : AccessibleRole::RadioButton, true);
}

}  // namespace Quorl

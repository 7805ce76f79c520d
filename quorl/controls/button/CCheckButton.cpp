/*
 * Implements a check box drawn from an eight-frame skin strip: frames 0 to 3 are the unchecked
 * rest, hover, pressed and disabled looks, and the checked set sits kCheckedOffset higher.
 * StateFor derives the frame from m_checked, m_enabled and whether the pointer is inside, and the
 * mouse handlers set it. A press shows frame 2, or 6 when checked, and a release inside after a
 * press toggles through OnClicked and sends NOTIFY_CLICKED. While the box has focus, a press key
 * acts as a click; keys the base handler accepts toggle through OnKeyToggle, which sends
 * NOTIFY_TOGGLED instead. DrawFrame paints the box at the left and the title after it.
 */
#include "quorl/controls/button/CCheckButton.h"

#include "quorl/platform/VirtualKeys.h"
#include "quorl/render/Canvas.h"

namespace Quorl {

CCheckButton::CCheckButton(MObject* parent, UINT id, CRect rect, const wchar_t* title, BOOL visible,
                           BOOL enabled)
    : StateButton(parent, id, rect, title, visible, enabled) {
    m_hAlign = 0;
    m_vAlign = 4;
    m_stateCount = 8;
    m_textColor = Color(0xFFB8D3EF);
    m_tabStop = 1;
    // The first frame comes from the checked flag, with the pointer taken as outside.
    m_state = StateFor(false);
}

void CCheckButton::InitControl(PaintManager* manager) {
    StateButton::InitControl(manager);
    // The default checkbox strip is loaded only when no image has been set yet.
    if (!m_image) {
        SetImage(L"btn_checkbox.png", 8);
    }
}

int CCheckButton::StateFor(bool inside) const {
    const int base = m_checked ? kCheckedOffset : 0;
    // Disabled wins over hover: a checked, disabled box gives kCheckedOffset + 3 wherever the
    // pointer is.
    if (!m_enabled) {
        return base + 3;
    }
    return base + (inside ? 1 : 0);
}

BOOL CCheckButton::OnControlMouseMove(UINT, CPoint pt) {
    if (!m_enabled) {
        return 0;
    }
    // While pressed, the pressed frame stays even when the pointer leaves. The return value tells
    // whether the pointer is over the box.
    if (!m_pressed) {
        SetState(StateFor(Inside(pt)));
    }
    return Inside(pt);
}

BOOL CCheckButton::OnControlLButtonDown(UINT, CPoint pt) {
    if (!m_enabled || !Inside(pt)) {
        return 0;
    }
    m_pressed = 1;
    SetState(m_checked ? 6 : 2);
    return 1;
}

BOOL CCheckButton::OnControlLButtonUp(UINT, CPoint pt) {
    if (!m_enabled) {
        return 0;
    }
    // The flag is cleared before any return, so a release outside ends the press. A release inside
    // without an earlier press only restores the hover frame.
    const bool wasPressed = m_pressed;
    m_pressed = 0;
    if (!Inside(pt)) {
        SetState(StateFor(false));
        return 0;
    }
    if (wasPressed) {
        OnClicked();
    } else {
        SetState(StateFor(true));
    }
    return 1;
}

void CCheckButton::OnClicked() {
    m_checked = !m_checked;
    SetState(StateFor(true));
    SendMessageW(NOTIFY_CLICKED, 0, 0);
}

BOOL CCheckButton::OnControlKeyDown(UINT key, UINT repeat, UINT modifier) {
    if (!m_enabled || !m_visible) {
        return 0;
    }
    if (m_spaceToggle && IsPressKey(key, modifier)) {
        ClickByKey();  // as a click: the owner hears the same notification
        return 1;
    }
    // Other keys go to the base handler, and the box toggles only when that handler accepts the
    // key.
    if (!MControlFont::OnControlKeyDown(key, repeat, modifier)) {
        return 0;
    }
    OnKeyToggle();
    return 1;
}

void CCheckButton::OnKeyToggle() {
    m_checked = !m_checked;
    SetState(StateFor(false));
    SendMessageW(NOTIFY_TOGGLED, 0, m_checked);
}

void CCheckButton::SetControlEnabled(BOOL enabled) {
    StateButton::SetControlEnabled(enabled);
    // Enabling or disabling drops any press and sets the frame directly, with the pointer taken as
    // outside.
    m_pressed = 0;
    m_state = StateFor(false);
}

BOOL CCheckButton::SetControlFocus(BOOL focus) {
    StateButton::SetControlFocus(focus);
    m_focused = focus;
    // Press keys click the box only while it holds focus.
    m_spaceToggle = focus;
    UpdateControl(TRUE);
    return 1;
}

BOOL CCheckButton::SetCheck(BOOL check) {
    // A disabled box ignores SetCheck and returns its unchanged state.
    if (m_enabled) {
        SetControlCheck(check);
    }
    return m_checked;
}

void CCheckButton::SetControlCheck(BOOL check) {
    // Any nonzero value counts as checked, so setting TRUE again repaints nothing.
    check = check ? 1 : 0;
    if (check != m_checked) {
        m_checked = check;
        m_state = StateFor(false);
        UpdateControl(FALSE);
    }
}

void CCheckButton::SetCheckedTextColor(Color colour) {
    m_checkedTextColor = colour;
    UpdateControl(TRUE);
}

Color CCheckButton::TitleColor(int frame) const {
    // Frames 3 and kCheckedOffset + 3 are the disabled ones and draw grey, whatever colours were
    // set.
    if (frame % kCheckedOffset == 3) {
        return Color(0xFF808080);
    }
    return frame >= kCheckedOffset ? m_checkedTextColor : m_textColor;
}

void CCheckButton::DrawFrame(Canvas& c, int frame, const CRect& box) {
    int boxWidth = 0;
    if (HasSkin()) {
        boxWidth = m_frameWidth;
        // The box is centred by half the spare height: a 24-high box and a 16-high frame give 4.
        // Without a skin, the title starts kTitleGap from the left.
        DrawSkinAt(c, frame, 0, (box.Height() - m_frameHeight) / 2);
    }
    const CRect text(boxWidth + kTitleGap, 0, box.right, box.bottom);
    c.DrawText(m_title, text, GetGDIFont(), TitleColor(frame),
               m_hAlign | m_vAlign | DT_SINGLELINE | DT_WORD_ELLIPSIS);
}

void CCheckButton::DescribeAccessible(AccessibleInfo& info) {
    DescribeButton(info, AccessibleRole::CheckBox, true);
}

}  // namespace Quorl

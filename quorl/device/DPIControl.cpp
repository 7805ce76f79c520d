/*
 * A panel that holds a DPI value between a check box with a minus button on the left and a colour
 * box with a plus button on the right. InitControl creates the four children once, and Layout
 * places them and the value box. Plus and minus step the value, and the check box's notifications
 * are passed on to the owner. A press or Enter on the value box selects the control and opens a
 * CDPIEditWnd over it. Hiding that editor, whether on deselection or on focus loss, reads back and
 * clamps the typed number.
 */
#include "quorl/device/DPIControl.h"

#include "quorl/platform/VirtualKeys.h"

#include <algorithm>
#include <cwchar>

#include "quorl/controls/button/ButtonGroup.h"
#include "quorl/controls/button/CCheckButton.h"
#include "quorl/controls/button/CColorButton.h"
#include "quorl/controls/button/LongPressButton.h"
#include "quorl/paint/FocusTraversal.h"
#include "quorl/paint/PaintManager.h"
#include "quorl/render/Canvas.h"
#include "quorl/render/WindowResources.h"

namespace Quorl {

DPIControl::DPIControl(MObject* parent, UINT id, CRect rect, BOOL visible)
    : MPanel(parent, id, rect, visible) {
    m_fontSize = 11;
    m_tabStop = 1;
    SetScrollEnabled(FALSE);
    // Its keys open the number only: the check box and the steps are stops of their own.
    FocusTraversal::SetPartsAreStops(this, true);
}

DPIControl::~DPIControl() {
    FocusTraversal::SetPartsAreStops(this, false);
}

void DPIControl::InitControl(PaintManager* manager) {
    MPanel::InitControl(manager);
    // A second call, or one with no manager, must not add the children again.
    if (m_check || !manager) {
        return;
    }
    m_check = static_cast<CCheckButton*>(
        AddControl(new CCheckButton(this, kCheckId, CRect(), L"", TRUE, TRUE)));
    m_colourBox = static_cast<CColorButton*>(
        AddControl(new CColorButton(this, kColourId, CRect(), TRUE, FALSE)));
    m_minus = static_cast<LongPressButton*>(
        AddControl(new LongPressButton(this, kMinusId, CRect(), L"", TRUE, TRUE)));
    m_plus = static_cast<LongPressButton*>(
        AddControl(new LongPressButton(this, kPlusId, CRect(), L"", TRUE, TRUE)));
    m_check->SetImage(L"btn_checkbox.png", 8);
    m_colourBox->SetImage(L"btn_checkbox.png", 4);
    m_colourBox->SetColor(m_colour);
    m_minus->SetImage(L"img_btn_dpi_subtract.png", 4);
    m_plus->SetImage(L"img_btn_dpi_add.png", 4);
    // The glyphs are whole pictures: stretched, not cut into nine parts.
    m_minus->SetFrameSize(0);
    m_plus->SetFrameSize(0);
    m_editImage = manager->GetResources().AddImgResInfo(L"img_edit.png", 4);
    // Runs only now, because Layout places the children only once m_check exists.
    Layout();
}

void DPIControl::SetControlRect(CRect rect) {
    MPanel::SetControlRect(rect);
    Layout();
}

void DPIControl::Layout() {
    // For a rect of (0, 0, 200, 40) this gives check (0, 10, 25, 35), minus (30, 12, 50, 32), plus
    // (150, 12, 170, 32), colour (175, 10, 200, 35) and value box (55, 10, 140, 35).
    const int l = m_rect.left, t = m_rect.top, r = m_rect.right, b = m_rect.bottom;
    if (m_check) {
        m_check->SetControlRect(CRect(l, b - 30, l + 25, b - 5));
        m_minus->SetControlRect(CRect(l + 30, b - 28, l + 50, b - 8));
        m_colourBox->SetControlRect(CRect(r - 25, b - 30, r, b - 5));
        m_plus->SetControlRect(CRect(r - 50, b - 28, r - 30, b - 8));
    }
    // Given relative to the control; kept in window coordinates like every rect.
    m_valueRect = CRect(l + 55, t + (b - t - 30), l + (r - l - 60), t + (b - t - 5));
    if (m_editWnd && m_editWnd->IsVisible()) {
        m_editWnd->SetRect(m_valueRect);
    }
}

void DPIControl::SetDPIValue(int value) {
    m_value = value;
    if (m_editWnd && m_editWnd->IsVisible()) {
        m_editWnd->SetText(GetTitleEx());
    }
    UpdateControl(TRUE);
}

// While the editor is open this returns the typed, not yet committed number. wcstol yields 0 for
// text without leading digits.
int DPIControl::GetDPIValue() const {
    if (m_editWnd && m_editWnd->IsVisible()) {
        return static_cast<int>(std::wcstol(m_editWnd->GetText().GetString(), nullptr, 10));
    }
    return m_value;
}

CString DPIControl::GetTitleEx() const {
    return CString::Formatted(L"%d", m_value);
}

// Only leading digits count, so "800x" sets 800 and an empty text sets 0.
void DPIControl::SetEditText(const CString& text) {
    SetDPIValue(static_cast<int>(std::wcstol(text.GetString(), nullptr, 10)));
}

void DPIControl::SetColor(COLORREF colour) {
    m_colour = colour;
    if (m_colourBox) {
        m_colourBox->SetColor(colour);
    }
    UpdateControl(TRUE);
}

void DPIControl::SetCheck(BOOL check) {
    if (m_check) {
        m_check->SetControlCheck(check);
    }
}

// Stays false until InitControl has created the check box.
BOOL DPIControl::GetCheck() const {
    return m_check && m_check->GetCheck();
}

// Deselecting also closes the editor, which commits what was typed.
void DPIControl::SetCheckState(BOOL state) {
    m_selected = state ? 1 : 0;
    if (!m_selected) {
        HideEditor();
    }
    UpdateControl(TRUE);
}

// Selecting deselects every DPIControl sibling of the same group, and each of those commits its
// open editor.
void DPIControl::SetCheckStateEx(BOOL state) {
    SetCheckState(state);
    if (m_selected) {
        ResetGroupCheck();
    }
}

void DPIControl::ResetGroupCheck() {
    ForEachSibling(*this, [this](MControl& sibling) {
        auto* other = dynamic_cast<DPIControl*>(&sibling);
        if (other && other->m_group == m_group) {
            other->SetCheckState(FALSE);
        }
    });
}

// Clamps to kMinValue…kMaxValue. It does not repaint; OnMessage does after calling it.
void DPIControl::Step(int delta) {
    m_value = std::clamp(m_value + delta, kMinValue, kMaxValue);
    if (m_editWnd && m_editWnd->IsVisible()) {
        m_editWnd->SetText(GetTitleEx());
    }
}

LRESULT DPIControl::OnMessage(UINT id, UINT code, UINT wParam, LONG lParam) {
    // Both a click and a long-press repeat step the value. Only the click selects the control and
    // notifies the owner with lParam 3, and only while the check box is checked.
    if ((id == kPlusId || id == kMinusId) && (code == NOTIFY_CLICKED || code == NOTIFY_REPEAT)) {
        Step(id == kPlusId ? kStep : -kStep);
        if (code == NOTIFY_CLICKED && GetCheck()) {
            SetCheckStateEx(TRUE);
            SendMessageW(NOTIFY_CLICKED, 0, 3);
        }
        UpdateControl(TRUE);
        return 1;
    }
    if (id == kCheckId) {
        // lParam 1 tells the owner the code came from the check box.
        SendMessageW(code, 0, 1);
        return 1;
    }
    return MPanel::OnMessage(id, code, wParam, lParam);
}

BOOL DPIControl::OnControlLButtonDown(UINT, CPoint pt) {
    // Returns 0 when disabled or when the press is outside the value box, so it is not handled
    // here.
    if (!m_enabled || !m_valueRect.PtInRect(pt)) {
        return 0;
    }
    if (!m_selected && GetCheck()) {
        ResetGroupCheck();
    }
    m_selected = 1;
    UpdateControl(TRUE);
    ShowEditor();
    return 1;
}

BOOL DPIControl::OnControlKeyDown(UINT key, UINT repeat, UINT modifier) {
    // Enter opens the number as a press on it does; the entry's own Enter and Escape end it.
    if (m_focused && m_enabled && modifier == 0 && key == static_cast<UINT>(VK_RETURN)) {
        return OnControlLButtonDown(0, m_valueRect.CenterPoint());
    }
    return MPanel::OnControlKeyDown(key, repeat, modifier);
}

BOOL DPIControl::SetControlFocus(BOOL focus) {
    m_focused = focus ? 1 : 0;
    if (!focus) {
        HideEditor();
    }
    return MPanel::SetControlFocus(focus);
}

// Creates the editor on first use and reuses it after that. Its callbacks capture this, and
// m_editWnd belongs to the control. If Create fails, m_editWnd stays null, nothing is sent and the
// next press tries again. The text, show, select-all and focus steps come before EDITBEGIN.
void DPIControl::ShowEditor() {
    if (!m_enabled || !m_manager) {
        return;
    }
    if (!m_editWnd) {
        auto edit = std::make_unique<CDPIEditWnd>(
            *this, [this] { return GetTitleEx(); }, [this] { HideEditor(); });
        const Font font = GetDefaultFont();
        if (!edit->Create(m_manager->GetPaintWnd(), m_valueRect, font.GetFace(), font.GetSize(),
                          font.IsBold(), font.IsItalic(), true)) {
            return;
        }
        m_editWnd = std::move(edit);
    } else {
        m_editWnd->SetRect(m_valueRect);
    }
    m_editWnd->SetText(GetTitleEx());
    m_editWnd->Show(true);
    m_editWnd->SelectAll();
    m_editWnd->Focus();
    SendMessageW(NOTIFY_EDITBEGIN, 0, 0);
}

void DPIControl::HideEditor() {
    // Returns early if the editor is already closed, so each opening sends at most one EDITEND,
    // even when focus loss and deselection both call this.
    if (!m_editWnd || !m_editWnd->IsVisible()) {
        return;
    }
    // Read before hiding. An empty text leaves m_value as it was.
    const CString typed = m_editWnd->GetText();
    m_editWnd->Show(false);
    // What was typed is kept within the range the buttons step in.
    if (!typed.IsEmpty()) {
        m_value = std::clamp(static_cast<int>(std::wcstol(typed.GetString(), nullptr, 10)),
                             kMinValue, kMaxValue);
    }
    UpdateControl(TRUE);
    SendMessageW(NOTIFY_EDITEND, 0, 0);
}

void DPIControl::DrawControl(Canvas& target, CRect clip) {
    // The value box under the children: the edit image's frame (2 when selected) and the value.
    if (m_rect.IsRectEmpty()) {
        return;
    }
    // The cached bitmap is redrawn only when an update is due. The pixels beneath are copied in
    // first so the value box is drawn over the real background.
    if (!GetUpdate()) {
        UpdateMemDC(target, m_rect.Width(), m_rect.Height());
        if (Bitmap* below = target.GetBitmap()) {
            m_memBitmap.CopyFrom(*below, m_rect, 0, 0);
        }
        Canvas c(m_memBitmap);
        CRect box = m_valueRect;
        box.OffsetRect(-m_rect.left, -m_rect.top);
        if (m_editImage && m_editImage->GetImage()) {
            const Image& img = *m_editImage->GetImage();
            const int fw = img.Width() / 4;
            // Each frame is a quarter of the image's width: 3 when disabled, 2 when selected,
            // otherwise 0. It is drawn in nine parts with a 4-pixel border.
            const int frame = !m_enabled ? 3 : m_selected ? 2 : 0;
            c.DrawImageNine(img.GetBitmap(), box,
                            CRect(frame * fw, 0, (frame + 1) * fw, img.Height()), 4);
        } else {
            c.FillSolidRect(box, CDPIEditWnd::kBack);
        }
        c.DrawText(GetTitleEx(), box, GetDefaultFont(),
                   Color::FromCOLORREF(m_selected ? CDPIEditWnd::kText : RGB(184, 211, 239)),
                   DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    }
    target.CopyBitmap(m_memBitmap, m_memBitmap.Bounds(), m_rect.left, m_rect.top);
    (void)clip;
}

}  // namespace Quorl

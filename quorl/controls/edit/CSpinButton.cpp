/*
 * A numeric rich edit with two image buttons stacked at its right edge. Every path, whether a
 * button click, typed text or a call from code, goes through SetCurValue, which clamps the value
 * to [m_min, m_max] and writes it back as text. m_writing keeps that write from being read again
 * as typing.
 */
#include "quorl/controls/edit/CSpinButton.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "quorl/controls/button/CImageButton.h"
#include "quorl/controls/edit/NumberRule.h"
#include "quorl/core/ControlNotify.h"

namespace Quorl {

CSpinButton::CSpinButton(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL enabled)
    : MRichEdit(parent, id, rect, L"0", visible, enabled) {
    m_multiLine = 0;
    // Three digits fit the default range 0 … 100.
    m_limit = 3;
}

void CSpinButton::InitControl(PaintManager* manager) {
    MRichEdit::InitControl(manager);
    // The buttons are made only once, so InitControl can run again without duplicating them.
    if (!m_up) {
        m_up =
            static_cast<CImageButton*>(CreateControl(L"CImageButton", kUpId, CRect(), L"", 1, 1));
        m_down =
            static_cast<CImageButton*>(CreateControl(L"CImageButton", kDownId, CRect(), L"", 1, 1));
        if (m_up) {
            m_up->SetImage(L"img_spin_up.png", 4);
        }
        if (m_down) {
            m_down->SetImage(L"img_spin_down.png", 4);
        }
    }
    Place();
}

void CSpinButton::Place() {
    const int mid = m_rect.top + m_rect.Height() / 2;
    int widest = 0;
    for (CImageButton* b : {m_up, m_down}) {
        if (!b) {
            continue;
        }
        const CSize frame = b->GetImageSize();
        widest = std::max(widest, static_cast<int>(frame.cx));
        // The buttons leave a 2-pixel gap around the middle: with top 0, height 24 and frames 10
        // high, the up button spans 1..11 and the down button 13..23.
        const int top = b == m_up ? mid - 1 - frame.cy : mid + 1;
        b->SetRect(CRect(m_rect.right - frame.cx, top, m_rect.right, top + frame.cy));
    }
    // Keeps the text clear of the buttons plus 4 pixels.
    m_padding.right = 4 + widest;
    LayoutContent();
}

void CSpinButton::SetControlRect(CRect rect) {
    MRichEdit::SetControlRect(rect);
    Place();
}

BOOL CSpinButton::SetRange(int min, int max) {
    if (max < min) {
        return 0;
    }
    m_min = min;
    m_max = max;
    m_limit = std::max(DigitsOf({min, max}), 1);
    // Re-clamps the current value into the new range and rewrites its text.
    SetCurValue(m_value);
    return 1;
}

void CSpinButton::SetCurValue(int value) {
    m_value = std::clamp(value, m_min, m_max);
    const CString text(std::to_wstring(m_value).c_str());
    // Writes only when the text differs; m_writing stops OnTextChanged from reading the write
    // back.
    if (text != m_title) {
        m_writing = true;
        PutText(text, false, false);
        m_writing = false;
        if (EditorOpen()) {
            // Moves the selection start to the end of the new text while the editor is open.
            m_editor->SetSelection(text.GetLength(), -1);
        }
    }
}

void CSpinButton::OnTextChanged() {
    if (m_writing) {
        return;
    }
    // Empty counts as 0; anything else that is no number keeps the value.
    SetCurValue(m_title.IsEmpty()
                    ? 0
                    : CommitNumber(std::wstring_view(m_title), {INT32_MIN, INT32_MAX}, m_value));
}

LRESULT CSpinButton::OnMessage(UINT id, UINT code, UINT wParam, LONG lParam) {
    if ((id == kUpId || id == kDownId) && code == NOTIFY_CLICKED) {
        // Stepping wraps: up from 100 gives 0, and down from 0 gives 100.
        int next = m_value + (id == kUpId ? 1 : -1);
        if (next > m_max) {
            next = m_min;
        } else if (next < m_min) {
            next = m_max;
        }
        SetCurValue(next);
        // Notifies only after the new value is written; returning 1 keeps the click from reaching
        // MRichEdit.
        SendMessageW(NOTIFY_SPIN, 0, 0);
        return 1;
    }
    return MRichEdit::OnMessage(id, code, wParam, lParam);
}

}  // namespace Quorl

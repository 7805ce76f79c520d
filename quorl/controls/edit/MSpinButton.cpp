/*
 * Holds an int value with a [m_min, m_max] range and draws it as text, with two child image
 * buttons stacked at the right edge. Clicks on those buttons arrive through OnMessage and step the
 * value by one. Keys typed while focused step it, delete its last digit or append a digit.
 * Stepping and typing wrap out-of-range results to the opposite bound. Accessibility input is
 * rounded and clamped instead. Each change repaints and sends NOTIFY_SPIN.
 */
#include "quorl/controls/edit/MSpinButton.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "quorl/controls/button/CImageButton.h"
#include "quorl/core/ControlNotify.h"
#include "quorl/platform/VirtualKeys.h"
#include "quorl/render/Canvas.h"
#include "quorl/render/WindowResources.h"

namespace Quorl {

MSpinButton::MSpinButton(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL enabled)
    : MPanel(parent, id, rect, visible) {
    m_enabled = enabled ? 1 : 0;
    m_textColor = Color(0xFE050505);
}

void MSpinButton::InitControl(PaintManager* manager) {
    MPanel::InitControl(manager);
    // The buttons are created only on the first init.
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
    const CRect r = m_rect;
    m_rect = CRect();
    // The rect is re-applied now that the buttons exist, so they get positions.
    SetControlRect(r);
}

void MSpinButton::SetControlRect(CRect rect) {
    m_rect = rect;
    const int mid = rect.top + rect.Height() / 2;
    for (CImageButton* b : {m_up, m_down}) {
        if (!b) {
            continue;
        }
        const CSize frame = b->GetImageSize();
        // The up button ends at the vertical midpoint and the down button starts there, both 4 px
        // from the right edge. Example: top 20 and height 24 give mid 32; with images 10 high, up
        // is 22..32 and down is 32..42.
        const int top = b == m_up ? mid - frame.cy : mid;
        b->SetRect(CRect(rect.right - 4 - frame.cx, top, rect.right - 4, top + frame.cy));
    }
    LayoutContent();
}

BOOL MSpinButton::SetRange(int min, int max) {
    // A range with max below min is refused. An accepted range does not adjust the current value.
    if (max < min) {
        return 0;
    }
    m_min = min;
    m_max = max;
    return 1;
}

void MSpinButton::SetCurValue(int value) {
    // The value is not checked against the range here.
    if (value != m_value) {
        m_value = value;
        UpdateControl(TRUE);
    }
}

void MSpinButton::Wrap() {
    // A result past one bound becomes the other bound, not the nearer one.
    if (m_value > m_max) {
        m_value = m_min;
    } else if (m_value < m_min) {
        m_value = m_max;
    }
}

void MSpinButton::Changed(int before) {
    if (m_value != before) {
        UpdateControl(TRUE);
    }
}

void MSpinButton::StepBy(int delta) {
    const int before = m_value;
    // Far outside the range (a value set by code) the step lands in it.
    m_value = static_cast<int>(
        std::clamp<long long>(static_cast<long long>(m_value) + delta, m_min - 1LL, m_max + 1LL));
    Wrap();
    Changed(before);
    SendMessageW(NOTIFY_SPIN, 0, 0);
}

LRESULT MSpinButton::OnMessage(UINT id, UINT code, UINT wParam, LONG lParam) {
    if ((id == kUpId || id == kDownId) && code == NOTIFY_CLICKED) {
        StepBy(id == kUpId ? 1 : -1);
        return 1;
    }
    return MPanel::OnMessage(id, code, wParam, lParam);
}

BOOL MSpinButton::OnControlKeyDown(UINT key, UINT, UINT) {
    if (!m_focused) {
        return 0;
    }
    const int k = static_cast<int>(key);
    if (k == VK_UP || k == VK_ADD) {
        StepBy(1);
        return 1;
    }
    if (k == VK_DOWN || k == VK_SUBTRACT) {
        StepBy(-1);
        return 1;
    }
    // Left and Right are consumed so they do nothing.
    if (k == VK_LEFT || k == VK_RIGHT) {
        return 1;
    }
    const int before = m_value;
    if (k == VK_BACK) {
        // The last digit is dropped: 123 becomes 12, and any value of 9 or less, including
        // negatives, becomes 0.
        m_value = m_value <= 9 ? 0 : m_value / 10;
        if (m_value != before) {
            UpdateControl(TRUE);
            SendMessageW(NOTIFY_SPIN, 0, 0);
        }
        return 1;
    }
    int digit = -1;
    if (k >= '0' && k <= '9') {
        digit = k - '0';
    } else if (k >= VK_NUMPAD0 && k <= VK_NUMPAD0 + 9) {
        digit = k - VK_NUMPAD0;
    }
    if (digit < 0) {
        return 0;
    }
    const std::wstring joined = std::to_wstring(m_value) + std::to_wstring(digit);
    // When the joined digits would exceed m_limitLength, or the value is negative, the digit
    // starts a new number. Example: 12 then 5 gives 125, which Wrap sends to m_min when m_max is
    // 100.
    if (static_cast<int>(joined.size()) > m_limitLength || m_value < 0) {
        m_value = digit;
    } else {
        // The joined digits can exceed the int range, so they are parsed as long long and capped
        // at INT32_MAX.
        m_value = static_cast<int>(std::min<long long>(std::stoll(joined), INT32_MAX));
    }
    Wrap();
    if (m_value != before) {
        UpdateControl(TRUE);
        SendMessageW(NOTIFY_SPIN, 0, 0);
    }
    return 1;
}

BOOL MSpinButton::SetControlFocus(BOOL focus) {
    m_focused = focus ? 1 : 0;
    UpdateControl(TRUE);
    return 1;
}

BOOL MSpinButton::OnControlMouseMove(UINT, CPoint pt) {
    if (!m_enabled || m_state == 2) {
        return 0;
    }
    const int state = m_rect.PtInRect(pt) ? 1 : 0;
    if (state != m_state) {
        m_state = state;
        UpdateControl(FALSE);
        return 1;
    }
    return 0;
}

BOOL MSpinButton::OnControlLButtonDown(UINT, CPoint pt) {
    if (!m_enabled || !m_rect.PtInRect(pt)) {
        return 0;
    }
    m_state = 2;
    UpdateControl(FALSE);
    return 1;
}

BOOL MSpinButton::OnControlLButtonUp(UINT, CPoint pt) {
    if (!m_enabled) {
        return 0;
    }
    m_state = m_rect.PtInRect(pt) ? 1 : 0;
    UpdateControl(FALSE);
    return 1;
}

void MSpinButton::DrawControl(Canvas& target, CRect) {
    const int w = m_rect.Width();
    const int h = m_rect.Height();
    if (w <= 0 || h <= 0) {
        return;
    }
    if (!GetUpdate()) {
        UpdateMemDC(target, w * 4, h);
        Bitmap* below = target.GetBitmap();
        Canvas c(m_memBitmap);
        const bool skin = m_image && m_image->GetImage() && m_frameWidth > 0 && m_frameHeight > 0;
        const CString text(std::to_wstring(m_value).c_str());
        for (int i = 0; i < 4; ++i) {
            if (below) {
                m_memBitmap.CopyFrom(*below, m_rect, i * w, 0);
            }
            c.Save();
            c.IntersectClip(CRect(i * w, 0, (i + 1) * w, h));
            if (skin) {
                const int f = std::min(i, std::max(m_stateCount, 1) - 1);
                c.DrawImageNine(m_image->GetImage()->GetBitmap(), CRect(i * w, 0, (i + 1) * w, h),
                                CRect(f * m_frameWidth, 0, (f + 1) * m_frameWidth, m_frameHeight),
                                6);
            }
            // The text box leaves 5 px on the left and 23 px on the right, where the buttons sit.
            // While focused, a band 14 px high is filled behind the text.
            const CRect box(i * w + 5, 0, (i + 1) * w - 23, h);
            if (m_focused) {
                const int top = (h - 14) / 2;
                c.FillRect(CRect(box.left, top, box.right, top + 14), Color(0xFE3399FF));
            }
            c.DrawText(text, box, GetGDIFont(), i == 3 ? Color(0xFF808080) : m_textColor,
                       DT_SINGLELINE | DT_VCENTER | m_hAlign);
            c.Restore();
        }
    }
    // Unlike the edit field, the disabled frame 3 is chosen from m_enabled here rather than stored
    // in m_state.
    const int shown = m_enabled ? std::clamp(m_state, 0, 2) : 3;
    target.CopyBitmap(m_memBitmap, CRect(shown * w, 0, (shown + 1) * w, h), m_rect.left,
                      m_rect.top);
}

void MSpinButton::DescribeAccessible(AccessibleInfo& info) {
    info.role = AccessibleRole::SpinButton;
    info.name = m_title.GetString();
    info.value = AccessibleValue{double(m_value), double(m_min), double(m_max)};
    info.text = std::to_wstring(m_value);
    info.states |= kAccessibleEditable;
}

BOOL MSpinButton::SetAccessibleValue(double value) {
    if (!m_enabled || !std::isfinite(value)) {
        return 0;
    }
    const int before = m_value;
    // Non-finite input was refused above. Here the value is rounded and clamped, so 150.4 with
    // range 0..100 becomes 100 rather than wrapping.
    m_value = static_cast<int>(
        std::clamp(std::round(value), static_cast<double>(m_min), static_cast<double>(m_max)));
    if (m_value != before) {
        UpdateControl(TRUE);
        SendMessageW(NOTIFY_SPIN, 0, 0);
    }
    return 1;
}

BOOL MSpinButton::TakesAccessibleText(const std::wstring& text) {
    // Only a non-empty run of ASCII digits no longer than m_limitLength is accepted, so signs,
    // spaces and decimal points are refused.
    return !text.empty() && static_cast<int>(text.size()) <= m_limitLength &&
           std::all_of(text.begin(), text.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; });
}

BOOL MSpinButton::SetAccessibleText(const std::wstring& text) {
    return TakesAccessibleText(text) && SetAccessibleValue(std::stod(text));
}

}  // namespace Quorl

/*
 * Builds a colour panel whose children are created once, in InitControl, and all show m_colour.
 * Show stores a colour, pushes it to the current swatch and the four value fields, and unchecks
 * every preset except the one given; the HSL square is updated separately. OnMessage lets MPanel
 * handle the message first. It then turns a preset press or an HSL change into Show plus a colour
 * notification to the parent.
 */
#include "quorl/device/CColorPalette.h"

#include "quorl/controls/button/CColorButton.h"
#include "quorl/controls/text/MText.h"
#include "quorl/device/MPalette.h"

namespace Quorl {

namespace {
constexpr int kSwatch = 20;
constexpr int kGap = 6;
constexpr int kPaletteHeight = 150;
constexpr const wchar_t* kLabels[4] = {L"R", L"G", L"B", L"#"};
}  // namespace

CColorPalette::CColorPalette(MObject* parent, UINT id, CRect rect, BOOL visible)
    : MPanel(parent, id, rect, visible) {
    SetScrollEnabled(FALSE);
}

void CColorPalette::InitControl(PaintManager* manager) {
    MPanel::InitControl(manager);
    // A second InitControl, or one without a manager, adds nothing, so no child is created twice.
    if (m_palette || !manager) {
        return;
    }
    const int l = m_rect.left, t = m_rect.top;
    for (int i = 0; i < kPresets; ++i) {
        // Swatches are 20 pixels wide every 26, so preset 7 spans left + 182 to left + 202.
        const int x = l + i * (kSwatch + kGap);
        auto* b = new CColorButton(this, kFirstPresetId + i, CRect(x, t, x + kSwatch, t + kSwatch),
                                   TRUE, TRUE);
        b->SetColor(kPresetColours[i]);
        b->SetGroupName(L"clr_palette_group");
        m_presets[i] = static_cast<CColorButton*>(AddControl(b));
    }
    const int py = t + kSwatch + 10;
    m_palette = static_cast<MPalette*>(AddControl(
        new MPalette(this, kPaletteId, CRect(l, py, m_rect.right, py + kPaletteHeight), TRUE)));
    m_palette->SetThumbImage(L"img_palette_thumb.png");
    const int ry = py + kPaletteHeight + 10;
    auto* current =
        new CColorButton(this, kCurrentId, CRect(l, ry, l + 40, ry + kSwatch), TRUE, TRUE);
    current->SetGroupName(L"clr_sel_group");
    m_current = static_cast<CColorButton*>(AddControl(current));
    for (int i = 0; i < 4; ++i) {
        // Each group is 70 wide, a 14-pixel label then a 54-pixel value, so group 3 runs from left
        // + 260 to left + 328.
        const int x = l + 50 + i * 70;
        auto* label = static_cast<MText*>(AddControl(new MText(
            this, kFirstLabelId + i, CRect(x, ry, x + 14, ry + kSwatch), kLabels[i], TRUE)));
        label->SetTextColor(Color(0xFFB8D3EF));
        m_values[i] = static_cast<MText*>(AddControl(new MText(
            this, kFirstValueId + i, CRect(x + 14, ry, x + 68, ry + kSwatch), L"", TRUE)));
        m_values[i]->SetTextColor(Color(0xFFFFFFFF));
    }
    // This runs after every child exists, so the value fields get their first text, and −1 leaves
    // no preset checked.
    Show(m_colour, -1);
    m_palette->SetSelectColor(m_colour);
}

CString CColorPalette::GetValueText(int index) const {
    switch (index) {
        case 0:
            return CString::Formatted(L"%d", GetRValue(m_colour));
        case 1:
            return CString::Formatted(L"%d", GetGValue(m_colour));
        case 2:
            return CString::Formatted(L"%d", GetBValue(m_colour));
        case 3:
            // Two upper-case hex digits per channel: RGB(255, 165, 0) gives "FFA500".
            return CString::Formatted(L"%02X%02X%02X", GetRValue(m_colour), GetGValue(m_colour),
                                      GetBValue(m_colour));
        default:
            return CString();
    }
}

void CColorPalette::Show(COLORREF colour, int preset) {
    // The top byte is dropped, so only the three channels are kept.
    m_colour = colour & 0xFFFFFF;
    for (int i = 0; i < kPresets; ++i) {
        if (m_presets[i] && i != preset) {
            m_presets[i]->SetControlCheck(FALSE);
        }
    }
    if (m_current) {
        m_current->SetColor(m_colour);
    }
    for (int i = 0; i < 4; ++i) {
        if (m_values[i]) {
            m_values[i]->SetTitle(GetValueText(i));
        }
    }
}

void CColorPalette::SetColor(COLORREF colour) {
    Show(colour, -1);
    if (m_palette) {
        m_palette->SetSelectColor(m_colour);
    }
}

LRESULT CColorPalette::OnMessage(UINT id, UINT code, UINT wParam, LONG lParam) {
    // The base runs first, before this panel reacts to the message.
    const LRESULT result = MPanel::OnMessage(id, code, wParam, lParam);
    // Ids below 631 give a negative value and ids from 639 up give 8 or more; both fail the range
    // check.
    const int preset = static_cast<int>(id) - static_cast<int>(kFirstPresetId);
    if (code == NOTIFY_LBUTTONDOWN && preset >= 0 && preset < kPresets) {
        Show(kPresetColours[preset], preset);
        m_palette->SetSelectColor(m_colour);
        SendMessageW(NOTIFY_COLOR, static_cast<UINT>(preset), static_cast<LONG>(m_colour));
    } else if (id == kPaletteId && code == NOTIFY_COLOR) {
        // Here the square is the source, so only the fields and swatches follow it, and the parent
        // gets wParam 0.
        Show(m_palette->GetSelectColor(), -1);
        SendMessageW(NOTIFY_COLOR, 0, static_cast<LONG>(m_colour));
    }
    return result;
}

}  // namespace Quorl

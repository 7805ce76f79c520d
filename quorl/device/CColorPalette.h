#pragma once

#include "quorl/controls/container/MPanel.h"

namespace Quorl {

class CColorButton;
class MPalette;
class MText;

// A colour panel: eight preset swatches (631–638), the HSL square (620), the current colour
// (622) and the colour's components and hexadecimal value under the labels "R", "G", "B" and
// "#" (650–653). The parts follow each other; each change notifies 27 with the colour in
// lParam, and the children's own notifications are passed up.
class CColorPalette : public MPanel {
public:
    static constexpr UINT kFirstPresetId = 631;
    static constexpr int kPresets = 8;
    static constexpr UINT kPaletteId = 620;
    static constexpr UINT kCurrentId = 622;
    static constexpr UINT kFirstLabelId = 650;
    static constexpr UINT kFirstValueId = 654;
    static constexpr COLORREF kPresetColours[kPresets] = {
        RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(0, 0, 255),     RGB(255, 255, 0),
        RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255), RGB(255, 165, 0)};

    CColorPalette(MObject* parent, UINT id, CRect rect, BOOL visible);

    void InitControl(PaintManager* manager) override;
    LRESULT OnMessage(UINT id, UINT code, UINT wParam, LONG lParam) override;

    void SetColor(COLORREF colour);
    COLORREF GetColor() const { return m_colour; }
    // What the value fields show: "255", "0", "0", "FF0000".
    CString GetValueText(int index) const;

private:
    void Show(COLORREF colour, int preset);

    COLORREF m_colour = RGB(255, 0, 0);
    CColorButton* m_presets[kPresets] = {};
    MPalette* m_palette = nullptr;
    CColorButton* m_current = nullptr;
    MText* m_values[4] = {};
};

}  // namespace Quorl

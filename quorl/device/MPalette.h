#pragma once

#include "quorl/core/MControlFont.h"

namespace Quorl {

// An HSL picker: a field with the hue (0–360) along x and the lightness (20–200) along y at
// full saturation, and a 16-pixel bar at the right with the saturation (0–200) along y for the
// current hue and lightness. A press that changes the colour notifies 27 with it; dragging in
// the bar notifies 27 with 0.
class MPalette : public MControlFont {
public:
    static constexpr int kBarWidth = 16;
    static constexpr int kBarGap = 38;
    static constexpr int kMinLightness = 20;
    static constexpr int kMaxLightness = 200;

    MPalette(MObject* parent, UINT id, CRect rect, BOOL visible);

    void DrawControl(Canvas& target, CRect clip) override;
    // Read and set along its hue (0–360); a hue set notifies 27 with the colour, as a press.
    void DescribeAccessible(AccessibleInfo& info) override;
    BOOL SetAccessibleValue(double hue) override;
    BOOL OnControlLButtonDown(UINT flags, CPoint pt) override;
    BOOL OnControlMouseMove(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonUp(UINT flags, CPoint pt) override;

    BOOL SetThumbImage(const wchar_t* file);
    void SetPalletHeight(int height);
    COLORREF GetSelectColor() const;
    void SetSelectColor(COLORREF colour);
    int GetHue() const { return m_hue; }
    int GetSaturation() const { return m_saturation; }
    int GetLightness() const { return m_lightness; }
    CRect GetFieldRect() const;
    CRect GetBarRect() const;

private:
    enum class Drag { None, Field, Bar };
    void TakeField(CPoint pt);
    void TakeBar(CPoint pt);
    void RenderField();

    int m_hue = 180;
    int m_saturation = 200;
    int m_lightness = 120;
    int m_height = 150;
    Drag m_drag = Drag::None;
    ImgResInfo* m_thumb = nullptr;
    // The field does not depend on the choice: drawn once per size.
    Bitmap m_field;
};

}  // namespace Quorl

// The pickers the configuration program does not create: the preset row, the HSL square, the
// colour ring and the light slider.
#include <gtest/gtest.h>

#include "quorl/controls/ControlsTestSupport.h"
#include "quorl/controls/button/CColorButton.h"
#include "quorl/device/CColorPalette.h"
#include "quorl/device/CColorSelect.h"
#include "quorl/device/CirclePalette.h"
#include "quorl/device/ColorConvert.h"
#include "quorl/device/LightSlider.h"
#include "quorl/device/MPalette.h"

namespace Quorl {
namespace {

using PickerTest = Testing::ControlSkinTest;

TEST_F(PickerTest, ColorSelectChecksOneSwatchAndReportsItsIndexAndColour) {
    auto* row = Add<CColorSelect>(640u, CRect(10, 10, 210, 40), TRUE);
    ASSERT_NE(row->GetButton(6), nullptr);
    EXPECT_EQ(row->GetColorIndex(), -1);
    EXPECT_TRUE(row->SetColorIndex(3));
    EXPECT_EQ(row->GetColorIndex(), 3);
    EXPECT_FALSE(row->SetColorIndex(7));
    EXPECT_EQ(row->GetColorIndex(), 3);
    EXPECT_TRUE(row->SetColorIndex(-1));
    EXPECT_EQ(row->GetColorIndex(), -1);
    // Swatch 2 (blue) lies at x 10 + 2 × 28, 20 × 20, centred in the row.
    host->notes.clear();
    Press(76, 25);
    Release(76, 25);
    EXPECT_EQ(row->GetColorIndex(), 2);
    ASSERT_EQ(Notes(NOTIFY_COLOR).size(), 1u);
    EXPECT_EQ(Notes(NOTIFY_COLOR)[0].id, 640u);
    EXPECT_EQ(Notes(NOTIFY_COLOR)[0].wParam, 2u);
    EXPECT_EQ(Notes(NOTIFY_COLOR)[0].lParam, 16711680);
    // The swatch's own notifications come up too.
    EXPECT_EQ(Notes(NOTIFY_CLICKED).size(), 1u);
    EXPECT_EQ(Notes(NOTIFY_CLICKED)[0].id, 633u);
    Press(20, 25);
    Release(20, 25);
    EXPECT_EQ(row->GetColorIndex(), 0);  // one checked at a time
}

TEST_F(PickerTest, ColorPaletteKeepsItsPartsInStep) {
    auto* panel = Add<CColorPalette>(600u, CRect(10, 10, 398, 250), TRUE);
    EXPECT_EQ(panel->GetColor(), RGB(255, 0, 0));
    EXPECT_EQ(panel->GetValueText(3), L"FF0000");
    // Preset 3 (yellow) at x 10 + 3 × 26.
    host->notes.clear();
    Press(95, 20);
    Release(95, 20);
    EXPECT_EQ(panel->GetColor(), RGB(255, 255, 0));
    EXPECT_EQ(panel->GetValueText(0), L"255");
    EXPECT_EQ(panel->GetValueText(2), L"0");
    EXPECT_EQ(panel->GetValueText(3), L"FFFF00");
    ASSERT_EQ(Notes(NOTIFY_COLOR).size(), 1u);
    EXPECT_EQ(Notes(NOTIFY_COLOR)[0].id, 600u);
    EXPECT_EQ(static_cast<COLORREF>(Notes(NOTIFY_COLOR)[0].lParam), RGB(255, 255, 0));
    // A press in the square: the presets let go, the colour is the square's.
    host->notes.clear();
    Press(130, 100);
    Release(130, 100);
    const auto notes = Notes(NOTIFY_COLOR);
    ASSERT_EQ(notes.size(), 2u);  // the square's own, then the panel's
    EXPECT_EQ(notes[0].id, CColorPalette::kPaletteId);
    EXPECT_EQ(notes[1].id, 600u);
    EXPECT_EQ(static_cast<COLORREF>(notes[1].lParam), panel->GetColor());
    EXPECT_NE(panel->GetColor(), RGB(255, 255, 0));
}

TEST_F(PickerTest, PaletteFieldAndBarSetTheColourAndNotify) {
    auto* palette = Add<MPalette>(620u, CRect(0, 0, 398, 150), TRUE);
    // The defaults: hue 180, saturation 200, lightness 120.
    EXPECT_EQ(palette->GetSelectColor(), HSLToRGB(0.5, 1.0, 0.6));
    EXPECT_EQ(palette->GetFieldRect(), CRect(0, 0, 360, 150));
    EXPECT_EQ(palette->GetBarRect(), CRect(382, 0, 398, 150));
    host->notes.clear();
    Press(120, 75);  // hue 120, lightness 20 + 75 × 180 / 150 = 110
    EXPECT_EQ(palette->GetHue(), 120);
    EXPECT_EQ(palette->GetLightness(), 110);
    ASSERT_EQ(Notes(NOTIFY_COLOR).size(), 1u);
    EXPECT_EQ(Notes(NOTIFY_COLOR)[0].wParam, HSLToRGB(120 / 360.0, 1.0, 0.55));
    Release(120, 75);
    Press(120, 75);  // the same colour again: no notification
    Release(120, 75);
    EXPECT_EQ(Notes(NOTIFY_COLOR).size(), 1u);
    host->notes.clear();
    Press(390, 150 - 1);
    MoveTo(390, 75, MK_LBUTTON);
    Release(390, 75);
    EXPECT_EQ(palette->GetSaturation(), 100);
    const auto notes = Notes(NOTIFY_COLOR);
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_NE(notes[0].wParam, 0u);  // the press changed the colour
    EXPECT_EQ(notes[1].wParam, 0u);  // the drag in the bar
    // SetSelectColor finds the colour's hue, saturation and lightness again.
    palette->SetSelectColor(RGB(0, 0, 255));
    EXPECT_EQ(palette->GetHue(), 240);
    EXPECT_EQ(palette->GetSaturation(), 200);
    EXPECT_EQ(palette->GetLightness(), 100);
    EXPECT_EQ(palette->GetSelectColor(), RGB(0, 0, 255));
    const Bitmap& s = Paint();
    EXPECT_GT((s.GetPixel(2, 70) >> 16) & 0xFF, 200u);  // red at hue 0
}

TEST_F(PickerTest, TheRingTakesColoursOnlyBetweenItsRadiiAndIgnoresSmallDragMoves) {
    auto* ring = Add<CirclePalette>(660u, CRect(50, 20, 290, 260), TRUE, TRUE);  // centre 170, 140
    EXPECT_EQ(ring->GetColor(), 255u);
    struct Case {
        int dx, dy;
        bool taken;
    };
    const Case cases[] = {{0, 0, false},   {64, 0, false}, {90, 0, true},
                          {0, -100, true}, {114, 0, true}, {117, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        host->notes.clear();
        Press(170 + c.dx, 140 + c.dy);
        Release(170 + c.dx, 140 + c.dy);
        ASSERT_EQ(Notes(NOTIFY_COLOR).size(), c.taken ? 1u : 0u);
        if (c.taken) {
            EXPECT_EQ(Notes(NOTIFY_COLOR)[0].wParam, 0u);
            EXPECT_EQ(static_cast<COLORREF>(Notes(NOTIFY_COLOR)[0].lParam), ring->GetColor());
        }
    }
    // Without a skin image the ring shows the hues: right of the centre is red, above green.
    Press(260, 140);
    EXPECT_EQ(GetRValue(ring->GetColor()), 255);
    EXPECT_LE(GetGValue(ring->GetColor()) + GetBValue(ring->GetColor()), 4);
    host->notes.clear();
    MoveTo(263, 142, MK_LBUTTON);  // within 5 pixels: ignored
    EXPECT_TRUE(Notes(NOTIFY_COLOR).empty());
    MoveTo(170, 40, MK_LBUTTON);
    Release(170, 40);
    ASSERT_EQ(Notes(NOTIFY_COLOR).size(), 1u);
    EXPECT_GT(GetGValue(ring->GetColor()), 200);
}

// A value from assistive technology presses the middle of the ring at that angle, so the
// colour is the hue the ring shows there.
TEST_F(PickerTest, TheRingsValueTakesTheColourAtThatAngle) {
    auto* ring = Add<CirclePalette>(661u, CRect(50, 20, 290, 260), TRUE, TRUE);  // centre 170, 140
    const struct {
        double degrees;
        CPoint marker;  // 89.5 pixels out, rounded
        int strong;     // 0 red, 1 green, 2 blue
    } cases[] = {{0, {260, 140}, 0}, {120, {125, 62}, 1}, {240, {125, 218}, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.degrees);
        host->notes.clear();
        ASSERT_TRUE(ring->SetAccessibleValue(c.degrees));
        EXPECT_EQ(ring->GetMarker(), c.marker);
        ASSERT_EQ(Notes(NOTIFY_COLOR).size(), 1u);
        const COLORREF colour = static_cast<COLORREF>(Notes(NOTIFY_COLOR)[0].lParam);
        const int channels[3] = {GetRValue(colour), GetGValue(colour), GetBValue(colour)};
        for (int i = 0; i < 3; ++i) {
            if (i == c.strong) {
                EXPECT_GT(channels[i], 240) << "channel " << i;
            } else {
                EXPECT_LT(channels[i], 16) << "channel " << i;
            }
        }
    }
}

TEST_F(PickerTest, LightSliderStepsFromZeroToTenStartingAtFive) {
    WriteStrip("light_thumb.png", 30, 30, {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF808080});
    WriteStrip("light_track.png", 20, 10, {0xFF223344, 0xFF88AACC, 0xFF223344, 0xFF223344});
    auto* light = Add<LightSlider>(185u, CRect(20, 100, 320, 140), TRUE, TRUE);
    ASSERT_TRUE(light->SetThumbImage(L"light_thumb.png"));
    ASSERT_TRUE(light->SetImage(L"light_track.png", 4));
    EXPECT_EQ(light->GetProgress(), 5);
    // The track runs from 35 to 305: 27 pixels a step.
    host->notes.clear();
    Press(35 + 27 * 8 + 2, 120);
    MoveTo(400, 120, MK_LBUTTON);
    Release(400, 120);
    std::vector<UINT> seen;
    for (const auto& n : Notes(NOTIFY_POSITION)) {
        seen.push_back(n.wParam);
    }
    EXPECT_EQ(seen, (std::vector<UINT>{8, 10}));
    EXPECT_EQ(Notes(NOTIFY_CLICKED).size(), 1u);
    light->SetProgress(5);  // thumb centre 170
    const Bitmap& s = Paint();
    EXPECT_EQ(s.GetPixel(170, 120), 0xFFFFFFFF);  // the thumb
    EXPECT_EQ(s.GetPixel(100, 120), 0xFF88AACC);  // filled up to it
    EXPECT_EQ(s.GetPixel(250, 120), 0xFF223344);  // empty after it
}

}  // namespace
}  // namespace Quorl

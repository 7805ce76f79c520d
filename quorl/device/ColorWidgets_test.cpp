#include <gtest/gtest.h>

#include "quorl/controls/ControlsTestSupport.h"
#include "quorl/device/ColorConvert.h"
#include "quorl/device/PaletteBar.h"

namespace Quorl {
namespace {

TEST(ColorConvertTest, HSLToRGBAtTheHuesEdgesAndGreys) {
    struct Case {
        double h, s, l;
        BYTE r, g, b;
    };
    const Case cases[] = {
        {0.0, 1.0, 0.5, 255, 0, 0},
        {1.0 / 3, 1.0, 0.5, 0, 255, 0},
        {2.0 / 3, 1.0, 0.5, 0, 0, 255},
        {1.0, 1.0, 0.5, 255, 0, 0},  // the hue wraps
        // At the sixths the products land just below 1 and are truncated.
        {1.0 / 6, 1.0, 0.5, 254, 255, 0},
        {0.5, 1.0, 0.5, 0, 254, 255},
        {0.0, 0.0, 0.5, 127, 127, 127},
        {0.7, 0.0, 1.0, 255, 255, 255},
        {0.3, 1.0, 0.0, 0, 0, 0},
        {0.3, 1.0, 1.0, 255, 255, 255},
        // l below one half: q = l(1 + s); above: q = l + s − ls.
        {0.0, 0.5, 0.25, 95, 31, 31},
        {0.0, 0.5, 0.75, 223, 159, 159},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.h << " " << c.s << " " << c.l);
        const COLORREF v = HSLToRGB(c.h, c.s, c.l);
        EXPECT_EQ(GetRValue(v), c.r);
        EXPECT_EQ(GetGValue(v), c.g);
        EXPECT_EQ(GetBValue(v), c.b);
        EXPECT_EQ(v >> 24, 0u);
    }
}

TEST(ColorConvertTest, RGBToHSLInvertsTheConversion) {
    for (COLORREF c : {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 0, 255),
                       RGB(200, 100, 50), RGB(12, 34, 56), RGB(250, 240, 230)}) {
        SCOPED_TRACE(c);
        const HSL hsl = RGBToHSL(c);
        EXPECT_GE(hsl.h, 0.0);
        EXPECT_LT(hsl.h, 1.0);
        const COLORREF back = HSLToRGB(hsl.h, hsl.s, hsl.l);
        EXPECT_NEAR(GetRValue(back), GetRValue(c), 1);
        EXPECT_NEAR(GetGValue(back), GetGValue(c), 1);
        EXPECT_NEAR(GetBValue(back), GetBValue(c), 1);
    }
    const HSL grey = RGBToHSL(RGB(128, 128, 128));
    EXPECT_EQ(grey.s, 0.0);
    EXPECT_EQ(grey.h, 0.0);
}

// A bar 370 pixels wide at (10, 50): the strip is 360 pixels from x 15, a degree a pixel.
class PaletteBarTest : public Testing::ControlSkinTest {
protected:
    void SetUp() override {
        ControlSkinTest::SetUp();
        WriteStrip("thumb.png", 10, 20, {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF});
        bar = Add<PaletteBar>(198u, CRect(10, 50, 380, 70), TRUE);
        ASSERT_TRUE(bar->SetImage(L"thumb.png", 4));
        host->notes.clear();
    }
    PaletteBar* bar = nullptr;
};

TEST_F(PaletteBarTest, TheThumbPositionAndSaturationGiveTheColour) {
    struct Case {
        int pos, saturation;
        COLORREF colour;
    };
    const Case cases[] = {
        {0, 200, 0xFF0000FF},
        {120, 200, 0xFF00FF00},
        {240, 200, 0xFFFF0000},
        {360, 200, 0xFF0000FF},
        {0, 0, 0xFF7F7F7F},
        {200, 0, 0xFF7F7F7F},
        {60, 100, RGB(191, 191, 63) | 0xFF000000u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pos << " " << c.saturation);
        bar->SetThumbPos(c.pos);
        EXPECT_EQ(bar->PaletteHSLToRGB(c.saturation), c.colour);
    }
    // The selected colour is the thumb's at full saturation, as the last drawing saw it.
    bar->SetThumbPos(120);
    bar->SetSelectColor(0x12345678);
    EXPECT_EQ(bar->GetSelectColor(), 0x12345678u);
    Paint();
    EXPECT_EQ(bar->GetSelectColor(), 0xFF00FF00u);
}

TEST_F(PaletteBarTest, PressesDragsAndTheWheelMoveTheThumbOnlyTheReleaseNotifies) {
    struct Step {
        const char* what;
        int x;
        int pos;
    };
    const Step steps[] = {
        {"press", 100, 85},    {"release", 100, 85}, {"press", 11, 0},       // left of the strip
        {"release", 11, 0},    {"press", 379, 360},  {"release", 379, 360},  // right of it
        {"press", 362, 347},   {"drag", 200, 347},   {"release", 200, 347},  // not on the thumb
        {"press", 360, 345},   {"drag", 210, 195},   {"drag", 395, 195},     // outside: ignored
        {"release", 250, 195},
    };
    size_t releases = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << s.what << " " << s.x);
        const std::string what = s.what;
        if (what == "press") {
            Press(s.x, 60);
        } else if (what == "drag") {
            MoveTo(s.x, 60, MK_LBUTTON);
        } else {
            Release(s.x, 60);
            ++releases;
        }
        EXPECT_EQ(bar->GetThumbPos(), s.pos);
        EXPECT_EQ(Notes(NOTIFY_CLICKED).size(), releases);
    }
    // The wheel: 2 pixels a notch, no notification, kept within the strip.
    host->notes.clear();
    bar->SetThumbPos(1);
    Wheel(100, 60, -120);
    EXPECT_EQ(bar->GetThumbPos(), 0);
    Wheel(100, 60, 120);
    Wheel(100, 60, 120);
    EXPECT_EQ(bar->GetThumbPos(), 4);
    EXPECT_TRUE(host->notes.empty());
    // A release outside the bar does not notify.
    Press(100, 60);
    Release(100, 200);
    EXPECT_TRUE(Notes(NOTIFY_CLICKED).empty());
}

TEST_F(PaletteBarTest, DrawsARainbowLineFivePixelsInAndTheThumbAtItsPosition) {
    bar->SetThumbPos(300);
    const Bitmap& s = Paint();
    // y = 50 + 20/2 − 2 … +1: rows 58, 59, 60.
    EXPECT_EQ(s.GetPixel(15, 59), 0xFFFF0000);
    EXPECT_EQ(s.GetPixel(135, 59), 0xFF00FF00);
    EXPECT_EQ(s.GetPixel(255, 59), 0xFF0000FF);
    EXPECT_EQ(s.GetPixel(135, 58), 0xFF00FF00);
    EXPECT_EQ(s.GetPixel(135, 60), 0xFF00FF00);
    EXPECT_NE(s.GetPixel(135, 61), 0xFF00FF00);
    EXPECT_NE(s.GetPixel(12, 59), 0xFFFF0000);   // the 5-pixel margin
    EXPECT_EQ(s.GetPixel(315, 52), 0xFFFFFFFF);  // the thumb at 300 from the bar's left
}

TEST(PaletteBarSizeTest, ABarNarrowerThanItsMarginsDividesByNothing) {
    PaletteBar bar(nullptr, 1, CRect(0, 0, 6, 10), TRUE);
    EXPECT_EQ(bar.PaletteHSLToRGB(200) >> 24, 0xFFu);
}

}  // namespace
}  // namespace Quorl

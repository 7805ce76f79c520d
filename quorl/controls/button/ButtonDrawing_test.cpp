// Which frame each button shows in each of its states, read back from the painted surface.
#include <gtest/gtest.h>

#include <functional>

#include "quorl/controls/button/ButtonTestSupport.h"
#include "quorl/controls/button/CCheckButton.h"
#include "quorl/controls/button/CColorButton.h"
#include "quorl/controls/button/CHelpButton.h"
#include "quorl/controls/button/CIconButton.h"
#include "quorl/controls/button/CImageButton.h"
#include "quorl/controls/button/CRadioButton.h"
#include "quorl/controls/button/CSwitchButton.h"
#include "quorl/controls/button/CTextButton.h"
#include "quorl/controls/button/MButton.h"
#include "quorl/controls/button/MButton2.h"
#include "quorl/controls/button/MButton3.h"
#include "quorl/controls/button/TextCheckButton.h"

namespace Quorl {
namespace {

using Testing::ButtonTest;
using Testing::kFrameColours;
using Testing::kOnColours;

const CRect kPush(40, 40, 60, 50);    // one frame of strip4.png
const CRect kCheck(40, 40, 160, 64);  // a 16 x 16 box and a title
const CPoint kInside(50, 45);
// One pixel inside the button's top-left corner, clear of any title, where the drawn frame's
// colour is read.
const CPoint kPushSample(41, 41);
const CPoint kBoxSample(48, 52);  // the box sits vertically centred at the left

// Interactions applied after the first paint, each leaving the control in the state whose frame a
// case expects.
enum class Act {
    None,
    Hover,
    Press,
    Disable,
    Reenable,
    Check,
    CheckHover,
    CheckPress,
    CheckDisable
};

// One expectation: a maker that adds a fresh control, the interaction, and the pixel and colour
// read after the second paint.
struct FrameCase {
    const char* name;
    std::function<MControl*()> make;
    Act act;
    CPoint sample;
    ARGB expected;
};

class ButtonFrames : public ButtonTest {
protected:
    // Maps each Act onto injected input or direct calls on the control. Pointer acts all use
    // kInside, which lies in every rect these tests add.
    void Apply(Act act, MControl* c) {
        // Checks whichever checkable class the control is; for any other class the check steps do
        // nothing.
        auto check = [&] {
            if (auto* b = dynamic_cast<CCheckButton*>(c)) {
                b->SetCheck(TRUE);
            } else if (auto* b3 = dynamic_cast<MButton3*>(c)) {
                b3->SetCheck(TRUE);
            } else if (auto* cb = dynamic_cast<CColorButton*>(c)) {
                cb->SetCheck(TRUE);
            } else if (auto* sw = dynamic_cast<CSwitchButton*>(c)) {
                sw->SetCheck(TRUE);
            }
        };
        switch (act) {
            case Act::None:
                break;
            case Act::Hover:
                Move(kInside);
                break;
            case Act::Press:
                // Hovering first makes the press land on a control already under the pointer, as a
                // real mouse would.
                Move(kInside);
                Press(kInside);
                break;
            case Act::Disable:
                c->SetEnabled(FALSE);
                break;
            case Act::Reenable:
                c->SetEnabled(FALSE);
                // Painting while disabled draws the disabled frame first, so the case shows that
                // enabling again brings back frame 0.
                Paint();
                c->SetEnabled(TRUE);
                break;
            case Act::Check:
                check();
                break;
            case Act::CheckHover:
                check();
                Move(kInside);
                break;
            case Act::CheckPress:
                check();
                Move(kInside);
                Press(kInside);
                break;
            case Act::CheckDisable:
                check();
                c->SetEnabled(FALSE);
                break;
        }
    }
    // Runs every case in turn on the one window, and SCOPED_TRACE names the case that fails.
    void Run(const std::vector<FrameCase>& cases) {
        for (const FrameCase& k : cases) {
            SCOPED_TRACE(k.name);
            host->manager.ClearControls();
            // The pointer is parked at 300,250, outside every control these tests add, so no hover
            // carries over from the previous case.
            Move(CPoint(300, 250));
            MControl* c = k.make();
            Paint();  // the first paint builds the cache
            Apply(k.act, c);
            EXPECT_EQ(Paint().GetPixel(k.sample.x, k.sample.y), k.expected);
        }
    }
};

// Each of the four push classes goes through the same five-row table of interactions and expected
// frames.
TEST_F(ButtonFrames, PushButtonsShowTheFrameOfEachState) {
    auto button = [this] {
        return Add(WithSkin(new MButton(host.get(), 7, kPush, L"", TRUE, TRUE), L"strip4.png", 4));
    };
    auto image = [this] {
        return Add(
            WithSkin(new CImageButton(host.get(), 7, kPush, L"", TRUE, TRUE), L"strip4.png", 4));
    };
    auto icon = [this] {
        auto* b =
            Add(WithSkin(new CIconButton(host.get(), 7, kPush, L"", TRUE, TRUE), L"strip4.png", 4));
        b->SetFrameSize(2);
        return b;
    };
    auto help = [this] {
        return Add(WithSkin(new CHelpButton(host.get(), 7, kPush, L"Help text", TRUE, TRUE),
                            L"strip4.png", 4));
    };
    std::vector<FrameCase> cases;
    const std::pair<const char*, std::function<MControl*()>> classes[] = {
        {"MButton", button}, {"CImageButton", image}, {"CIconButton", icon}, {"CHelpButton", help}};
    for (const auto& [name, make] : classes) {
        // Push buttons use frames 0 to 3 for rest, hover, pressed and disabled, and re-enabling
        // returns to rest.
        const std::pair<Act, int> table[] = {{Act::None, 0},
                                             {Act::Hover, 1},
                                             {Act::Press, 2},
                                             {Act::Disable, 3},
                                             {Act::Reenable, 0}};
        for (const auto& [act, frame] : table) {
            cases.push_back({name, make, act, kPushSample, kFrameColours[frame]});
        }
    }
    Run(cases);
}

// While checked, both two-state classes show the pressed frame 2, with or without the pointer over
// them; unchecked hover still shows frame 1.
TEST_F(ButtonFrames, TwoStateButtonsShowThePressedFrameWhileChecked) {
    auto b3 = [this] {
        return Add(WithSkin(new MButton3(host.get(), 7, kPush, TRUE, TRUE), L"strip4.png", 4));
    };
    auto b2 = [this] {
        return Add(WithSkin(new MButton2(host.get(), 7, kPush, TRUE, TRUE), L"strip4.png", 4));
    };
    Run({{"MButton3 rest", b3, Act::None, kPushSample, kFrameColours[0]},
         {"MButton3 hover", b3, Act::Hover, kPushSample, kFrameColours[1]},
         {"MButton3 checked", b3, Act::Check, kPushSample, kFrameColours[2]},
         {"MButton3 checked under the pointer", b3, Act::CheckHover, kPushSample, kFrameColours[2]},
         {"MButton3 disabled", b3, Act::Disable, kPushSample, kFrameColours[3]},
         {"MButton2 checked under the pointer", b2, Act::CheckHover, kPushSample, kFrameColours[2]},
         {"MButton2 hover", b2, Act::Hover, kPushSample, kFrameColours[1]}});
}

TEST_F(ButtonFrames, CheckAndRadioBoxesShowEightFrames) {
    auto check = [this] {
        return Add(
            WithSkin(new CCheckButton(host.get(), 7, kCheck, L"", TRUE, TRUE), L"strip8.png", 8));
    };
    auto radio = [this] {
        return Add(
            WithSkin(new CRadioButton(host.get(), 7, kCheck, L"", TRUE, TRUE), L"strip8.png", 8));
    };
    std::vector<FrameCase> cases;
    for (auto make : {std::function<MControl*()>(check), std::function<MControl*()>(radio)}) {
        // Frames 4 to 7 repeat the four looks for the checked box, so a checked press reads frame
        // 6.
        const std::pair<Act, int> table[] = {
            {Act::None, 0},  {Act::Hover, 1},      {Act::Press, 2},      {Act::Disable, 3},
            {Act::Check, 4}, {Act::CheckHover, 5}, {Act::CheckPress, 6}, {Act::CheckDisable, 7}};
        for (const auto& [act, frame] : table) {
            // kBoxSample falls in the 16 x 16 box: the 24-high rect centres it at y 44 to 60, and
            // it starts at x 40, so x runs 40 to 56.
            cases.push_back({"check or radio", make, act, kBoxSample, kFrameColours[frame]});
        }
    }
    Run(cases);
}

// The switch draws from on4.png while on and from strip4.png while off, using the same frame index
// in either strip.
TEST_F(ButtonFrames, SwitchShowsTheStripOfItsValue) {
    auto sw = [this] {
        auto* s = Add(new CSwitchButton(host.get(), 7, kPush, TRUE, TRUE));
        EXPECT_TRUE(s->SetImage(L"on4.png", L"strip4.png", 4));
        return s;
    };
    Run({{"off", sw, Act::None, kPushSample, kFrameColours[0]},
         {"off hover", sw, Act::Hover, kPushSample, kFrameColours[1]},
         {"off disabled", sw, Act::Disable, kPushSample, kFrameColours[3]},
         {"on", sw, Act::Check, kPushSample, kOnColours[0]},
         {"on hover", sw, Act::CheckHover, kPushSample, kOnColours[1]},
         {"on disabled", sw, Act::CheckDisable, kPushSample, kOnColours[3]}});
}

// Without a skin the swatch is filled with its colour. Hover, check and press draw a white
// outline, disabling draws a grey one, and the middle keeps the fill.
TEST_F(ButtonFrames, ColourButtonsOutlineHoverCheckedAndDisabled) {
    auto swatch = [this] {
        auto* b = Add(new CColorButton(host.get(), 7, CRect(40, 40, 60, 60), TRUE, TRUE));
        // The COLORREF's byte order is reversed in the painted ARGB, so 0x0000FF reads back as
        // 0xFFFF0000.
        b->SetColor(0x0000FF);  // red as COLORREF
        return b;
    };
    // edge sits one pixel inside the left side, where the outline is drawn; middle is the centre
    // of the 20 x 20 swatch.
    const CPoint edge(41, 50), middle(50, 50);
    Run({{"rest edge", swatch, Act::None, edge, 0xFFFF0000},
         {"rest middle", swatch, Act::None, middle, 0xFFFF0000},
         {"hover", swatch, Act::Hover, edge, 0xFFFFFFFF},
         {"hover middle", swatch, Act::Hover, middle, 0xFFFF0000},
         {"checked", swatch, Act::Check, edge, 0xFFFFFFFF},
         {"pressed", swatch, Act::Press, edge, 0xFFFFFFFF},
         {"disabled", swatch, Act::Disable, edge, 0xFF808080}});
}

// The title's colour per state: its pixels in the exact colour exist in that frame only.
int CountColour(const Bitmap& b, const CRect& r, ARGB colour) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            // Only exact matches count, so anti-aliased pixels in blended colours add nothing.
            n += b.GetPixel(x, y) == colour;
        }
    }
    return n;
}

// The title IIII in bold at size 40 gives wide solid strokes, and each case needs more than 20
// pixels of the exact colour within the rect.
TEST_F(ButtonFrames, TitlesTakeTheColourOfTheirState) {
    const CRect r(40, 40, 200, 100);
    struct Case {
        const char* name;
        std::function<MControlFont*()> make;
        Act act;
        ARGB colour;
    };
    auto push = [&] {
        auto* b = Add(new MButton(host.get(), 7, r, L"IIII", TRUE, TRUE));
        b->SetTextColor(Color(0xFFFFFF00));
        return b;
    };
    auto icon = [&] {
        auto* b = Add(new CIconButton(host.get(), 7, r, L"IIII", TRUE, TRUE));
        b->SetTextButtonColor(Color(0xFF00FF00), Color(0xFF00FFFF), Color(0xFFFF00FF),
                              Color(0xFF0000FF));
        return b;
    };
    auto text = [&] {
        auto* b = Add(new CTextButton(host.get(), 7, r, L"IIII", TRUE, TRUE));
        b->SetTextButtonColor(Color(0xFF00FF00), Color(0xFF00FFFF), Color(0xFFFF00FF),
                              Color(0xFF0000FF));
        return b;
    };
    auto check = [&] {
        auto* b = Add(new CCheckButton(host.get(), 7, r, L"IIII", TRUE, TRUE));
        b->SetTextColor(Color(0xFFFFFF00));
        return b;
    };
    // MButton keeps its one text colour when pressed and turns grey when disabled. CIconButton and
    // CTextButton take their normal, hover, pressed and disabled colours in that argument order. A
    // checked CCheckButton switches to white.
    const Case cases[] = {
        {"push normal", push, Act::None, 0xFFFFFF00},
        {"push pressed", push, Act::Press, 0xFFFFFF00},
        {"push disabled", push, Act::Disable, 0xFF808080},
        {"icon normal", icon, Act::None, 0xFF00FF00},
        {"icon hover", icon, Act::Hover, 0xFF00FFFF},
        {"icon pressed", icon, Act::Press, 0xFFFF00FF},
        {"icon disabled", icon, Act::Disable, 0xFF0000FF},
        {"text hover", text, Act::Hover, 0xFF00FFFF},
        {"text disabled", text, Act::Disable, 0xFF0000FF},
        {"check unchecked", check, Act::None, 0xFFFFFF00},
        {"check checked", check, Act::Check, 0xFFFFFFFF},
        {"check disabled", check, Act::Disable, 0xFF808080},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        host->manager.ClearControls();
        Move(CPoint(300, 250));
        MControlFont* c = k.make();
        c->SetFont(L"Open Sans", 40, FontStyleBold);
        Paint();
        Apply(k.act, c);
        EXPECT_GT(CountColour(Paint(), r, k.colour), 20);
    }
}

// The icon strip follows the button's state, drawn over the background frame.
TEST_F(ButtonFrames, IconButtonDrawsTheIconFrameOfItsState) {
    auto* b = Add(WithSkin(new CIconButton(host.get(), 7, CRect(40, 40, 100, 60), L"", TRUE, TRUE),
                           L"strip4.png", 4));
    ASSERT_TRUE(b->SetIconImage(L"icon4.png", 4));
    // iconPixel x 46 falls within 44 to 52, the second rect shifted to the button's left edge at
    // 40.
    b->SetTextRect(CRect(), CRect(4, 0, 12, 20));
    const CPoint iconPixel(46, 50), background(90, 42);
    EXPECT_EQ(Paint().GetPixel(iconPixel.x, iconPixel.y), kOnColours[0]);
    // 80,50 is inside the button, away from the icon, so both the icon and the background switch
    // to their hover frames.
    Move(CPoint(80, 50));
    EXPECT_EQ(Paint().GetPixel(iconPixel.x, iconPixel.y), kOnColours[1]);
    EXPECT_EQ(Paint().GetPixel(background.x, background.y), kFrameColours[1]);
    b->SetEnabled(FALSE);
    EXPECT_EQ(Paint().GetPixel(iconPixel.x, iconPixel.y), kOnColours[3]);
}

// Failed image calls leave no skin or icon, and degenerate or huge rects still paint and take
// clicks.
TEST_F(ButtonFrames, BadImagesLeaveTheButtonWithoutBackgroundAndUsable) {
    auto* b = Add(new MButton(host.get(), 7, kPush, L"", TRUE, TRUE));
    EXPECT_FALSE(b->SetImage(L"missing.png", 4));
    EXPECT_FALSE(b->SetImage(L"short.png", 4));  // narrower than its frame count
    EXPECT_FALSE(b->SetIconImage(L"missing.png", 1));
    EXPECT_FALSE(b->SetIconImage(L"short.png", 4));
    EXPECT_FALSE(b->HasIcon());
    auto* sw = Add(new CSwitchButton(host.get(), 8, CRect(100, 40, 120, 50), TRUE, TRUE));
    EXPECT_FALSE(sw->SetImage(L"on4.png", L"missing.png", 4));
    EXPECT_FALSE(sw->SetImage(L"short.png", L"short.png", 4));
    // Empty, inverted and far too large buttons draw nothing and do not crash.
    Add(new MButton(host.get(), 9, CRect(10, 10, 10, 30), L"x", TRUE, TRUE));
    Add(new MButton(host.get(), 10, CRect(30, 30, 20, 20), L"x", TRUE, TRUE));
    Add(WithSkin(new CCheckButton(host.get(), 11, CRect(-5000, 0, 5000, 20), L"x", TRUE, TRUE),
                 L"strip8.png", 8));
    const Bitmap shown = Paint();
    // The window's own fill shows where the skin would be.
    EXPECT_EQ(shown.GetPixel(41, 41), shown.GetPixel(300, 250));
    // Only the skinless MButton covers kInside: the huge CCheckButton spans x -5000 to 5000 but y
    // only 0 to 20.
    Click(kInside);
    EXPECT_EQ(host->notes.size(), 2u);  // still clickable
}

}  // namespace
}  // namespace Quorl

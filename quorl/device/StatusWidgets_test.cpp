/*
 * Tests the battery gauge and the device-state plate by painting them and reading pixels of
 * one-colour skins. The gauge tests cover how a level maps to lit segments and the red block,
 * which charge states show the mark, that repeating the stored values keeps the cache current, and
 * that a failed icon load keeps the old images. The plate tests check that a title sets the width
 * to the text plus 30 with left, top and bottom unchanged, and that an empty title keeps the
 * layout's rect.
 */
#include <gtest/gtest.h>

#include "quorl/device/CDeviceState.h"
#include "quorl/device/StatusTestSupport.h"

namespace Quorl {
namespace {

using Testing::BatteryTest;

TEST_F(BatteryTest, SegmentsFollowTheLevelWithinZeroToAHundred) {
    struct Case {
        int level;
        std::vector<bool> lit;
        bool red;
        int stored;
    };
    const std::vector<bool> none{false, false, false, false};
    // In these cases, 75 and up lights four segments, 50–74 three, 25–49 two and below 25 none.
    // The red block shows only for 10–24, and values outside 0…100 are stored clamped.
    const Case cases[] = {
        {100, {true, true, true, true}, false, 100},
        {75, {true, true, true, true}, false, 75},
        {74, {true, true, true, false}, false, 74},
        {50, {true, true, true, false}, false, 50},
        {49, {true, true, false, false}, false, 49},
        {25, {true, true, false, false}, false, 25},
        {24, none, true, 24},
        {10, none, true, 10},
        {9, none, false, 9},
        {0, none, false, 0},
        {-5, none, false, 0},
        {300, {true, true, true, true}, false, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        battery->SetBatteryInfo(c.level, 0);
        EXPECT_EQ(battery->GetLevel(), c.stored);
        EXPECT_EQ(LitSegments(), c.lit);
        // The red block covers the first segment's place only, on the rows it fills.
        EXPECT_EQ(PixelAt(20 + 5, 34) == Testing::kBatteryRed, c.red);
        // (32, 24) is the first segment's last column on the top filled row. Rows 23 and 44, just
        // outside the filled rows, must never be red.
        EXPECT_EQ(PixelAt(20 + 12, 24) == Testing::kBatteryRed, c.red);
        EXPECT_NE(PixelAt(20 + 8, 23), Testing::kBatteryRed);
        EXPECT_NE(PixelAt(20 + 8, 44), Testing::kBatteryRed);
        EXPECT_EQ(PixelAt(20 + 15, 34), c.lit[1] ? Testing::kBatteryLevel : Testing::kBatteryBack);
        // Between the segments the background stays.
        EXPECT_EQ(PixelAt(20 + 13, 34), Testing::kBatteryBack);
    }
}

TEST_F(BatteryTest, OnlyChargingShowsTheMarkAndUnknownShowsNone) {
    const std::pair<int, bool> states[] = {
        {0, false}, {1, true}, {2, false}, {1, true}, {7, false}};
    // Only state 1 shows the mark; 0, 2 and 7 hide it, and going back to 1 shows it again.
    for (auto [state, shown] : states) {
        SCOPED_TRACE(state);
        battery->SetBatteryInfo(60, state);
        EXPECT_EQ(ChargeShown(), shown);
    }
    // kUnknown with level 0 clears both the segments and the mark.
    battery->SetBatteryInfo(0, BatteryCtrl::kUnknown);
    EXPECT_EQ(LitSegments(), std::vector<bool>(4, false));
    EXPECT_FALSE(ChargeShown());
}

TEST_F(BatteryTest, TheSameValuesRepaintNothing) {
    battery->SetBatteryInfo(60, 1);
    Paint();
    ASSERT_TRUE(battery->GetUpdate());
    // Unchanged values return false and leave the painted cache marked current.
    EXPECT_FALSE(battery->SetBatteryInfo(60, 1));
    EXPECT_TRUE(battery->GetUpdate());
    // 150 is kept as 100: the same as 100.
    EXPECT_TRUE(battery->SetBatteryInfo(150, 1));
    Paint();
    // 150 was stored as 100, so this call is no change. The state change below is a change, and it
    // marks the cache stale.
    EXPECT_FALSE(battery->SetBatteryInfo(100, 1));
    EXPECT_TRUE(battery->GetUpdate());
    EXPECT_TRUE(battery->SetBatteryInfo(100, 0));
    EXPECT_FALSE(battery->GetUpdate());
}

TEST_F(BatteryTest, MissingIconsChangeNothing) {
    EXPECT_FALSE(battery->SetBatteryIcon(L"icon\\none.png", L"icon\\icon_charge.png"));
    EXPECT_FALSE(battery->SetBatteryIcon(nullptr, nullptr));
    EXPECT_EQ(battery->GetLevelImageSize(), CSize(41, 28));
    // The fixture's images and starting level stay: the level image keeps its size and all four
    // segments still show.
    EXPECT_EQ(LitSegments(), std::vector<bool>(4, true));
}

class DeviceStateTest : public Testing::ControlSkinTest {
protected:
    void SetUp() override {
        ControlSkinTest::SetUp();
        // One skin frame is 100 × 27, the same as the plate's layout size.
        WriteStrip("img_area.png", 100, 27, {0xFF112233, 0xFF445566, 0xFF778899, 0xFFAABBCC});
        plate = Add<CDeviceState>(42u, CRect(50, 11, 150, 38), L"", TRUE, TRUE);
        ASSERT_TRUE(plate->SetImage(L"img_area.png", 4));
        plate->SetFont(L"Arial", 14, 0);
    }
    int TextWidth(const wchar_t* text) {
        Bitmap scratch(4, 4);
        Canvas c(scratch);
        return c.MeasureText(text, plate->GetGDIFont(), DT_SINGLELINE, 200).cx;
    }
    CDeviceState* plate = nullptr;
};

TEST_F(DeviceStateTest, ThePlateFitsItsWidthToTheTextWithFifteenPixelsEachSide) {
    const wchar_t* texts[] = {L"Receiver connected, mouse asleep", L"Wired", L"Нет подключения"};
    for (const wchar_t* text : texts) {
        SCOPED_TRACE(std::wstring(text).size());
        plate->SetTitle(text);
        Paint();
        Paint();
        const CRect r = plate->GetRect();
        EXPECT_EQ(r.left, 50);
        EXPECT_EQ(r.top, 11);
        EXPECT_EQ(r.bottom, 38);
        EXPECT_EQ(r.Width(), TextWidth(text) + 30);
        // The skin stretched over the new width, under the text.
        EXPECT_EQ(PixelAt(r.left + 2, 13), 0xFF112233);
        EXPECT_EQ(PixelAt(r.right - 2, 13), 0xFF112233);
    }
    // The long text made it wider than the layout's 100, the short one narrower.
    plate->SetTitle(texts[0]);
    Paint();
    Paint();
    EXPECT_GT(plate->GetRect().Width(), 100);
    plate->SetTitle(texts[1]);
    Paint();
    Paint();
    EXPECT_LT(plate->GetRect().Width(), 100);
    // What the plate left behind is the window's again.
    EXPECT_NE(PixelAt(140, 13), 0xFF112233);
}

TEST_F(DeviceStateTest, AnEmptyTitleKeepsTheRectangle) {
    Paint();
    EXPECT_EQ(plate->GetRect(), CRect(50, 11, 150, 38));
    // x 148 is still inside the 100-wide layout rect, so the skin reaches it.
    EXPECT_EQ(PixelAt(148, 13), 0xFF112233);
}

}  // namespace
}  // namespace Quorl

#pragma once

// The battery gauge's skin as the tests draw it: one colour per image, so a pixel tells which
// image lies there.
#include "quorl/controls/ControlsTestSupport.h"
#include "quorl/device/BatteryCtrl.h"

namespace Quorl::Testing {

inline constexpr ARGB kBatteryBack = 0xFF203040;
inline constexpr ARGB kBatteryLevel = 0xFF30C060;
inline constexpr ARGB kBatteryCharge = 0xFFF0D020;
inline constexpr ARGB kBatteryRed = 0xFFFF0000;

// The gauge at (20, 20) with the program's sizes: background 49 × 28, level image 41 × 28
// (segments of 8 at x 5, 15, 25, 35, rows 4 … 23), charge mark 12 × 20.
class BatteryTest : public ControlSkinTest {
protected:
    void SetUp() override {
        ControlSkinTest::SetUp();
        WriteStrip("icon/icon_battery_bkg.png", 49, 28, {kBatteryBack});
        // The level image fills rows 4 … 23 only, inside the gauge's outline.
        Bitmap level(41, 28);
        for (int y = 4; y < 24; ++y) {
            for (int x = 0; x < 41; ++x) {
                level.SetPixel(x, y, kBatteryLevel);
            }
        }
        WriteImage("icon/icon_batteryvalue.png", level);
        WriteStrip("icon/icon_charge.png", 12, 20, {kBatteryCharge});
        battery = Add<BatteryCtrl>(41u, CRect(20, 20, 145, 48), TRUE, TRUE);
        ASSERT_TRUE(battery->SetImage(L"icon\\icon_battery_bkg.png", 1));
        ASSERT_TRUE(
            battery->SetBatteryIcon(L"icon\\icon_batteryvalue.png", L"icon\\icon_charge.png"));
    }
    // Which of the four segment places show the level image.
    std::vector<bool> LitSegments() {
        const Bitmap& s = Paint();
        std::vector<bool> out;
        for (int k = 0; k < 4; ++k) {
            out.push_back(s.GetPixel(20 + 5 + k * 10 + 4, 34) == kBatteryLevel);
        }
        return out;
    }
    bool ChargeShown() { return PixelAt(20 + 49 + 5 + 6, 34) == kBatteryCharge; }
    BatteryCtrl* battery = nullptr;
};

}  // namespace Quorl::Testing

// The lighting page on the headless platform, over a store of its own: each effect keeps its
// own record, what the sliders, presets, hue strip and typed components store and queue, which
// controls an effect shows, values a damaged store holds, and the window's refreshes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/device/DeviceSessionView.h"
#include "app/lang/LanguageId.h"
#include "app/mainwnd/MainWindowIds.h"
#include "app/mainwnd/MainWindowTestSupport.h"
#include "app/mainwnd/pages/LightingPage.h"
#include "app/operations/LightingSettings.h"
#include "app/store/DeviceDataDB.h"
#include "quorl/controls/button/CColorButton.h"
#include "quorl/controls/combo/MComboBox.h"
#include "quorl/controls/edit/MEdit.h"
#include "quorl/controls/slider/MSlider.h"
#include "quorl/controls/text/CArea.h"
#include "quorl/core/Utf8.h"
#include "quorl/device/PaletteBar.h"

using namespace Quorl;
using namespace MainWindow;

namespace {

constexpr UINT kMode = 179, kReset = 183, kBrightness = 185, kSpeed = 187, kFirstPreset = 189;
constexpr UINT kPalette = 198, kPreview = 199, kSaturation = 201, kRed = 205, kGreen = 206,
               kBlue = 207;
constexpr UINT kColourIds[] = {181, 188,         189, 196,  197,    kPalette, kPreview,
                               200, kSaturation, 202, kRed, kGreen, kBlue};

struct Queued {
    int code, mask, mode;
    bool operator==(const Queued&) const = default;
};

class LightingPageTest : public HeadlessMainWindowTest {
protected:
    // The page on its own in a spare container, so the tasks it queues can be seen.
    void SetUp() override {
        HeadlessMainWindowTest::SetUp();
        page_.Build(Own());
        page_.Layout(window.GetClientRect(), 1.0f);
    }
    MControl& Own() { return *window.GetControl(kMacroPageId); }
    template <typename T>
    T& Get(UINT id) {
        return *static_cast<T*>(Own().GetControl(id));
    }
    DeviceDataDB& Store() { return DeviceDataDB::Instance(); }
    LightModeSettings Row(int mode, int profile = 1) {
        LightModeSettings light;
        EXPECT_TRUE(Store().GetLightMode(profile, mode, light));
        return light;
    }
    void ChooseMode(int mode) {
        MComboBox& combo = Get<MComboBox>(kMode);
        combo.SetCurSel(combo.FindData(mode));
        page_.OnNotify(kMode, 2, 0, 0);
    }
    void Slide(UINT id, int value) {
        Get<MSlider>(id).SetProgress(value);
        page_.OnNotify(id, 2, 0, 0);
    }
    void Type(UINT id, const wchar_t* text, UINT code = 26) {
        Get<MEdit>(id).SetEditText(text);
        page_.OnNotify(id, code, 0, 0);
    }
    std::wstring Field(UINT id) { return Get<MEdit>(id).GetTitleEx().GetString(); }
    bool Shown(UINT id) { return Own().GetControl(id)->IsVisible() != 0; }
    std::vector<Queued> TakeQueued() { return std::exchange(queued_, {}); }

    std::vector<Queued> queued_;
    std::vector<std::pair<int, int>> asked_;
    bool confirms_ = true;
    LightingPage page_{{DeviceDataDB::Instance(), [] { return 1; },
                        [this](const std::vector<PageTask>& tasks) {
                            for (const PageTask& t : tasks) {
                                queued_.push_back({t.code, t.sendMask, t.lightingMode});
                            }
                        },
                        [this](int title, int message) {
                            asked_.push_back({title, message});
                            return confirms_;
                        }}};
};

TEST_F(LightingPageTest, ANewProfileGetsTheSevenEffectsWithSpectrumCycleActive) {
    MComboBox& combo = Get<MComboBox>(kMode);
    ASSERT_EQ(combo.GetItemCount(), 7);
    EXPECT_EQ(std::wstring(combo.GetItemText(0).GetString()), L"Off");
    EXPECT_EQ(std::wstring(combo.GetItemText(6).GetString()), L"Neon");
    EXPECT_EQ(combo.GetCurData(), 3);
    EXPECT_EQ(page_.ShownMode(), 3);
    EXPECT_EQ(Store().GetActiveLightMode(1), 3);
}

TEST_F(LightingPageTest, EachControlStoresItsValueAndQueuesItsPartOfTheEffect) {
    // The hue strip is 280 wide at scale 1: 270 pixels of hue, so 90 is 120 degrees, green.
    Get<PaletteBar>(kPalette).SetThumbPos(90);
    struct Case {
        const char* what;
        std::function<void()> change;
        int mode;
        int LightModeSettings::*field;
        int stored;
        int mask;
    };
    const Case cases[] = {
        {"mode 2", [&] { ChooseMode(2); }, 2, &LightModeSettings::status, 1, 0x17},
        {"brightness", [&] { Slide(kBrightness, 40); }, 2, &LightModeSettings::brightness, 40, 2},
        {"speed", [&] { Slide(kSpeed, 250); }, 2, &LightModeSettings::speed, 250, 4},
        {"first preset", [&] { page_.OnNotify(kFirstPreset, 2, 0, 0); }, 2,
         &LightModeSettings::color_value, 255, 16},
        {"last preset", [&] { page_.OnNotify(kFirstPreset + 7, 2, 0, 0); }, 2,
         &LightModeSettings::color_value, 0xFFFFFF, 16},
        {"hue strip", [&] { page_.OnNotify(kPalette, 2, 0, 0); }, 2,
         &LightModeSettings::color_value, 0x00FF00, 16},
        {"no saturation", [&] { Slide(kSaturation, 0); }, 2, &LightModeSettings::color_value,
         0x7F7F7F, 16},
        {"red typed", [&] { Type(kRed, L"300"); }, 2, &LightModeSettings::color_value, 0x7F7FFF,
         16},
        {"blue typed", [&] { Type(kBlue, L"1"); }, 2, &LightModeSettings::color_value, 0x017FFF,
         16},
        {"mode 1", [&] { ChooseMode(1); }, 1, &LightModeSettings::status, 1, 0x13},
        {"mode 0", [&] { ChooseMode(0); }, 0, &LightModeSettings::status, 1, 0x11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        EXPECT_EQ(Row(c.mode).*c.field, c.stored);
        EXPECT_EQ(Store().GetActiveLightMode(1), c.mode);
        EXPECT_EQ(TakeQueued(), (std::vector<Queued>{{8, c.mask, c.mode}}));
    }
}

// The slider beside label 200 takes the colour towards grey (the test above): the label says
// saturation, in both languages.
TEST_F(LightingPageTest, TheSaturationSliderIsNamedForWhatItDoes) {
    struct Case {
        int language;
        const char* label;
    };
    for (const Case& c :
         {Case{kLanguageEnglish, "Saturation"}, Case{kLanguageRussian, "Насыщенность"}}) {
        SetCurrentLanguageId(c.language);
        page_.ApplyTexts();
        EXPECT_EQ(WideToUtf8(Get<MControlFont>(200).GetTitle().GetString()), c.label);
    }
    SetCurrentLanguageId(kLanguageEnglish);
}

TEST_F(LightingPageTest, AColourIsShownInThePreviewTheFieldsAndItsPreset) {
    ChooseMode(1);
    page_.OnNotify(kFirstPreset + 2, 2, 0, 0);  // (0, 12, 255)
    EXPECT_EQ(Field(kRed), L"0");
    EXPECT_EQ(Field(kGreen), L"12");
    EXPECT_EQ(Field(kBlue), L"255");
    EXPECT_EQ(Get<CArea>(kPreview).GetColour(), RGB(0, 12, 255));
    EXPECT_TRUE(Get<CColorButton>(kFirstPreset + 2).GetCheck());
    // Typed past the range: shown and stored as 255, the other components kept.
    Type(kGreen, L"300");
    EXPECT_EQ(Field(kGreen), L"255");
    EXPECT_EQ(Row(1).color_value, static_cast<int>(RGB(0, 255, 255)));
    EXPECT_FALSE(Get<CColorButton>(kFirstPreset + 2).GetCheck());
    EXPECT_FALSE(Get<CColorButton>(kFirstPreset + 3).GetCheck()) << "(0, 255, 252) is not it";
    TakeQueued();
    // Half typed waits; a field left without a number shows the stored value again.
    for (UINT code : {26u, 29u}) {
        Type(kRed, L"", code);
        EXPECT_EQ(Row(1).color_value, static_cast<int>(RGB(0, 255, 255)));
        EXPECT_TRUE(TakeQueued().empty());
    }
    EXPECT_EQ(Field(kRed), L"0");
    // The same value again sends nothing.
    Type(kBlue, L"255");
    EXPECT_TRUE(TakeQueued().empty());
}

TEST_F(LightingPageTest, EachEffectKeepsItsOwnRecord) {
    ChooseMode(1);
    Slide(kBrightness, 100);
    page_.OnNotify(kFirstPreset + 5, 2, 0, 0);
    ChooseMode(2);
    Slide(kBrightness, 20);
    Slide(kSpeed, 7);
    ChooseMode(1);
    EXPECT_EQ(Get<MSlider>(kBrightness).GetProgress(), 100);
    EXPECT_EQ(Field(kGreen), L"222");
    ChooseMode(2);
    EXPECT_EQ(Get<MSlider>(kBrightness).GetProgress(), 20);
    EXPECT_EQ(Get<MSlider>(kSpeed).GetProgress(), 7);
    EXPECT_EQ(Field(kRed), L"255");
    EXPECT_EQ(Field(kGreen), L"0");
    EXPECT_EQ(Row(1).brightness, 100);
    EXPECT_EQ(Row(2).brightness, 20);
    EXPECT_EQ(Row(3).brightness, 255) << "untouched";
    // A cancelled reset changes nothing; a confirmed one makes spectrum cycle active again and
    // keeps every record.
    TakeQueued();
    confirms_ = false;
    page_.OnNotify(kReset, 2, 0, 0);
    EXPECT_EQ(Store().GetActiveLightMode(1), 2);
    EXPECT_EQ(page_.ShownMode(), 2);
    EXPECT_TRUE(TakeQueued().empty());
    confirms_ = true;
    page_.OnNotify(kReset, 2, 0, 0);
    EXPECT_EQ(asked_, (std::vector<std::pair<int, int>>{{276, 275}, {276, 275}}));
    EXPECT_EQ(TakeQueued(), (std::vector<Queued>{{8, 0x17, 3}}));
    EXPECT_EQ(page_.ShownMode(), 3);
    EXPECT_EQ(Store().GetActiveLightMode(1), 3);
    EXPECT_EQ(Row(2).speed, 7);
}

TEST_F(LightingPageTest, AnEffectShowsOnlyTheSettingsItHas) {
    struct Case {
        int mode;
        bool brightness, speed, colour;
    };
    for (const Case c :
         {Case{0, false, false, false}, Case{1, true, false, true}, Case{2, true, true, true},
          Case{3, true, true, false}, Case{6, true, true, false}}) {
        SCOPED_TRACE(c.mode);
        ChooseMode(c.mode);
        EXPECT_EQ(Shown(184) && Shown(kBrightness), c.brightness);
        EXPECT_EQ(Shown(186) && Shown(kSpeed), c.speed);
        for (UINT id : kColourIds) {
            EXPECT_EQ(Shown(id), c.colour) << id;
        }
        // The page's column: 590 high with colour, 330 with brightness, else 150.
        const int height = Own().GetControl(174)->GetRect().Height();
        EXPECT_EQ(height, c.colour ? 590 : c.brightness ? 330 : 150);
    }
}

TEST_F(LightingPageTest, ADamagedStoreIsShownInRangeAndNothingIsStoredForIt) {
    LightModeSettings light = Row(2);
    light.brightness = 300;
    light.speed = -4;
    light.color_value = 0x1FF00FF;
    ASSERT_TRUE(Store().UpdateLightMode(1, 2, light));
    ASSERT_TRUE(Store().SetActiveLightMode(1, 2));
    page_.Fill();
    EXPECT_EQ(Get<MSlider>(kBrightness).GetProgress(), 255);
    EXPECT_EQ(Get<MSlider>(kSpeed).GetProgress(), 0);
    EXPECT_EQ(Field(kRed), L"255");
    EXPECT_EQ(Field(kGreen), L"0");
    EXPECT_EQ(Field(kBlue), L"255");
    EXPECT_EQ(Row(2).brightness, 300) << "a fill writes nothing";
    EXPECT_TRUE(TakeQueued().empty());

    // A change the active effect does not take is refused whole: nothing stored or queued.
    ChooseMode(3);
    TakeQueued();
    page_.OnNotify(kFirstPreset, 2, 0, 0);
    Type(kRed, L"12");
    EXPECT_EQ(Row(3).color_value, 255);
    EXPECT_TRUE(TakeQueued().empty());
    EXPECT_EQ(Field(kRed), L"255") << "the store's colour shown again";

    // No active effect: the lights are taken as off, and nothing is made active by showing it.
    Store().SetActiveLightMode(1, 9);
    page_.Fill();
    EXPECT_EQ(page_.ShownMode(), 0);
    EXPECT_FALSE(Shown(kBrightness));
    EXPECT_EQ(Row(0).status, 0);
}

// The window's own page: its ids reach it, the worker's refreshes fill it on the UI thread, and
// a profile switch shows the new profile's effect.
TEST_F(LightingPageTest, TheWindowRoutesItsIdsAndFillsItFromTheStore) {
    ASSERT_NE(window.GetLightingPage(), nullptr);  // as its tab opens it
    MControl& shown = *window.GetControl(kLightingPageId);
    auto* combo = static_cast<MComboBox*>(shown.GetControl(kMode));
    combo->SetCurSel(combo->FindData(5));
    window.OnMessage(kMode, 2, 0, 0);
    EXPECT_EQ(Store().GetActiveLightMode(1), 5);
    static_cast<MEdit*>(shown.GetControl(kGreen))->SetEditText(L"77");
    window.OnMessage(kGreen, 26, 0, 0);
    EXPECT_EQ(Row(5).color_value, static_cast<int>(RGB(255, 77, 0)));

    // The wheel's steps come as moves and are stored; a drag's moves wait for its release.
    auto* bright = static_cast<MSlider*>(shown.GetControl(kBrightness));
    bright->SetProgress(100);
    window.OnMessage(kBrightness, 8, 100, 0);
    EXPECT_EQ(Row(5).brightness, 100);
    const CPoint thumb = bright->GetThumbRect().CenterPoint();
    bright->OnControlLButtonDown(0, thumb);
    ASSERT_TRUE(bright->IsDragging());
    const int pressed = bright->GetProgress();  // the press may move the thumb a step
    bright->SetProgress(30);
    window.OnMessage(kBrightness, 8, 30, 0);
    EXPECT_EQ(Row(5).brightness, pressed);
    bright->OnControlLButtonUp(0, thumb);
    EXPECT_EQ(Row(5).brightness, 30);

    LightingPage& page = *window.GetLightingPage();
    DeviceSessionView& view = window;
    Store().SetActiveLightMode(1, 4);
    view.RefreshLightPage();
    EXPECT_EQ(page.ShownMode(), 5) << "not before the UI thread runs it";
    window.RunUiCalls();
    EXPECT_EQ(page.ShownMode(), 4);
    view.SelectLightingMode(1);
    window.RunUiCalls();
    EXPECT_EQ(page.ShownMode(), 1);
    EXPECT_EQ(combo->GetCurData(), 1);
    // A lighting report: the worker has stored it, the page shows the store.
    Store().SetActiveLightMode(1, 2);
    Store().SetLightBrightness(1, 2, 9);
    view.ShowLightingState(DeviceReports::LightingState{2, 128, 9, 255, {}});
    window.RunUiCalls();
    EXPECT_EQ(page.ShownMode(), 2);
    EXPECT_EQ(static_cast<MSlider*>(shown.GetControl(kBrightness))->GetProgress(), 9);

    EnsureLightModes(Store(), 2);
    Store().SetActiveLightMode(2, 6);
    window.OnWindowMessage(kMsgProfileChoice, kProfileSwitch, 2);
    EXPECT_EQ(page.ShownMode(), 6);

    // A language switch renames the effects and the labels in place.
    SetCurrentLanguageId(kLanguageRussian);
    window.ApplyLanguageTexts();
    EXPECT_EQ(WideToUtf8(combo->GetItemText(0).GetString()), "Выкл.");
    EXPECT_EQ(WideToUtf8(static_cast<MControlFont*>(shown.GetControl(184))->GetTitle().GetString()),
              "Яркость");
    SetCurrentLanguageId(kLanguageEnglish);
}

// The worker's report refills the page while a person drags the brightness thumb: the thumb
// stays under the pointer, and the release stores where it was let go.
TEST_F(LightingPageTest, ARefillDuringADragLeavesTheThumbWhereThePointerHasIt) {
    ChooseMode(1);
    MSlider& slider = Get<MSlider>(kBrightness);
    const CRect r = slider.GetRect();
    const int y = (r.top + r.bottom) / 2;
    slider.OnControlLButtonDown(MK_LBUTTON, CPoint(r.left + r.Width() * 3 / 4, y));
    ASSERT_TRUE(slider.IsDragging());
    slider.OnControlMouseMove(MK_LBUTTON, CPoint(r.left - 50, y));  // past the left end
    ASSERT_EQ(slider.GetProgress(), 0);
    TakeQueued();
    // Meanwhile the store took another value (the mouse's, as the worker read it).
    ASSERT_TRUE(SetLightBrightness(Store(), 1, 200).ok);
    page_.Fill();
    EXPECT_EQ(slider.GetProgress(), 0);
    slider.OnControlLButtonUp(0, CPoint(r.left - 50, y));
    page_.OnNotify(kBrightness, 2, 0, 0);
    EXPECT_EQ(Row(1).brightness, 0);
    EXPECT_EQ(TakeQueued().size(), 1u);
}

}  // namespace

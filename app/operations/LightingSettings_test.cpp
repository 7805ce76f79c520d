/*
 * Runs the lighting operations against a store fixture. The tests check that the first read
 * creates the built-in modes, that a mode change sends the whole effect with the right mask, that
 * edits land only in the active mode, and that refused input leaves the store unchanged.
 */
#include "app/operations/LightingSettings.h"

#include "app/operations/OperationsStore_test.h"

namespace {

using LightingTest = PagesStoreTest;

// Reads one mode's record and reports the mode number if it is missing.
LightModeSettings Mode(DeviceDataDB& db, int profile, int mode) {
    LightModeSettings light;
    EXPECT_TRUE(db.GetLightMode(profile, mode, light)) << mode;
    return light;
}

TEST_F(LightingTest, AProfileGetsTheSevenModesWithModeThreeActive) {
    EXPECT_EQ(db_.CountLightModes(1), 0);
    const LightingValues values = ReadLighting(db_, 1);
    ASSERT_EQ(values.modes.size(), 7u);
    EXPECT_EQ(values.activeMode, 3);
    // Mode 1's built-in values: config_func 17 is colour 16 plus brightness 1, reserved comes from
    // the mode table, and the colour starts at 255.
    EXPECT_EQ(values.modes[1]->config_func, 17);
    EXPECT_EQ(values.modes[1]->reserved, 281);
    EXPECT_EQ(values.modes[1]->color_value, 255);
    // A second call with the records already present must succeed without adding any.
    EXPECT_TRUE(EnsureLightModes(db_, 1));
    EXPECT_EQ(db_.CountLightModes(1), 7);  // not created twice
}

TEST_F(LightingTest, ModeChangeSendsTheWholeEffect) {
    struct Case {
        int mode;
        int mask;
    };
    // Mode 0 has nothing but the mode; the colour bit is always there and the worker sends the
    // colour only for modes that have one.
    for (const Case c : {Case{0, 0x11}, Case{1, 0x13}, Case{2, 0x17}, Case{3, 0x17}}) {
        const PageResult result = SetLightingMode(db_, 1, c.mode);
        ASSERT_TRUE(result.ok) << c.mode;
        ASSERT_EQ(Codes(result), std::vector<int>{8});
        EXPECT_EQ(result.tasks[0].sendMask, c.mask) << c.mode;
        EXPECT_EQ(result.tasks[0].lightingMode, c.mode);
        EXPECT_EQ(db_.GetActiveLightMode(1), c.mode);
    }
}

TEST_F(LightingTest, ChangesGoToTheActiveModeWithTheirMask) {
    // Mode 2 has brightness, speed and colour, so each setter below is accepted.
    ASSERT_TRUE(SetLightingMode(db_, 1, 2).ok);
    PageResult result = SetLightBrightness(db_, 1, 40);
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.tasks[0].sendMask, 0x02);
    result = SetLightSpeed(db_, 1, 9);
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.tasks[0].sendMask, 0x04);
    result = SetLightColour(db_, 1, 255, 0, 0);
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.tasks[0].sendMask, 0x10);
    EXPECT_EQ(result.value, 255);  // pure red is 0x0000FF
    ASSERT_TRUE(SetLightColour(db_, 1, 1, 2, 3).ok);

    const LightModeSettings light = Mode(db_, 1, 2);
    EXPECT_EQ(light.brightness, 40);
    EXPECT_EQ(light.speed, 9);
    EXPECT_EQ(light.color_value, 1 + 2 * 256 + 3 * 65536);
    // Value edits leave the mode's feature bits untouched.
    EXPECT_EQ(light.config_func, 19);
    EXPECT_EQ(Mode(db_, 1, 5).brightness, 255);  // other modes keep theirs

    // The reset selects mode 3 and keeps what was stored.
    result = ResetLighting(db_, 1);
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(db_.GetActiveLightMode(1), 3);
    EXPECT_EQ(Mode(db_, 1, 2).brightness, 40);
}

TEST_F(LightingTest, RefusalsStoreNothing) {
    // Mode 3 has config_func 3 and no colour bit, so the colour case below must be refused for
    // lacking colour.
    ASSERT_TRUE(SetLightingMode(db_, 1, 3).ok);  // brightness and speed, no colour
    // The snapshot is taken after the mode change, so only the refused calls are compared.
    const std::string before = Snapshot();
    struct Case {
        PageResult result;
        const wchar_t* mentions;
    };
    const Case cases[] = {
        {SetLightingMode(db_, 1, 7), L"0-6"},
        {SetLightingMode(db_, 1, -1), L"0-6"},
        {SetLightBrightness(db_, 1, 256), L"0-255"},
        {SetLightSpeed(db_, 1, -1), L"0-255"},
        {SetLightColour(db_, 1, 0, 300, 0), L"green must be 0-255"},
        {SetLightColour(db_, 1, 10, 20, 30), L"has no colour"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(c.result.ok);
        EXPECT_NE(c.result.message.find(c.mentions), std::wstring::npos)
            << Quorl::WideToUtf8(c.result.message);
    }
    EXPECT_EQ(Snapshot(), before);

    // Mode 0 has config_func 0, so even a brightness change is refused.
    ASSERT_TRUE(SetLightingMode(db_, 1, 0).ok);
    const PageResult off = SetLightBrightness(db_, 1, 10);
    EXPECT_FALSE(off.ok);
    EXPECT_NE(off.message.find(L"no brightness"), std::wstring::npos);
}

}  // namespace

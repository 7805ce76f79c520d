// The pointer settings: the double-click steps and the speed's mapping, the desktop's keys on a
// memory GSettings back end, and settings.ini for what the desktop has no key for, for a
// read-only desktop and for a desktop without the schema.
#define G_SETTINGS_ENABLE_BACKEND
#include <gio/gsettingsbackend.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "app/platform/GsettingsPointer.h"
#include "app/settings/PointerSettings.h"
#include "app/settings/Settings.h"
#include "tests/support/TempFolder.h"

namespace {

// The table steps down by 70 ms from 900 to 200, and each step must map to its time and back.
TEST(PointerSettings, DoubleClickStepsRunFrom900To200ByThe70) {
    const int table[kDoubleClickSteps] = {900, 830, 760, 690, 620, 550, 480, 410, 340, 270, 200};
    for (int step = 0; step < kDoubleClickSteps; ++step) {
        EXPECT_EQ(DoubleClickStepTime(step), table[step]) << step;
        EXPECT_EQ(DoubleClickStep(table[step]), step) << table[step];
    }
    // A time not on the table is the slowest step; the label still says the time itself.
    for (int ms : {500, 400, 0, 199, 901, -70}) {
        // Times between steps (500, 400), below 200, above 900 and negative all give step 0.
        EXPECT_EQ(DoubleClickStep(ms), 0) << ms;
    }
}

// Every page speed from the minimum to the maximum maps into [-1, 1], rises strictly with the step
// and comes back as itself.
TEST(PointerSettings, EverySpeedComesBackAsItWentWithTheDefaultsMeeting) {
    for (int s = kMinPointerSpeed; s <= kMaxPointerSpeed; ++s) {
        const double d = PointerSpeedToDesktop(s);
        EXPECT_GE(d, -1.0);
        EXPECT_LE(d, 1.0);
        EXPECT_EQ(PointerSpeedFromDesktop(d), s) << d;
        if (s > kMinPointerSpeed) {
            EXPECT_GT(d, PointerSpeedToDesktop(s - 1));
        }
    }
    // Pinned points: 1 maps to -1, 10 to 0 and 20 to 1, so the page's middle meets the desktop's
    // 0.
    EXPECT_EQ(PointerSpeedToDesktop(1), -1.0);
    EXPECT_EQ(PointerSpeedToDesktop(10), 0.0);
    EXPECT_EQ(PointerSpeedToDesktop(20), 1.0);
    // Desktop values past either end clamp to 1 or 20. Above 10 one page step is 0.1, so 0.04
    // gives 10.4, rounded to 10, and 0.06 gives 10.6, rounded to 11. Below 10 a step is 1/9, so
    // -0.5 gives 5.5, rounded to 6. NaN and infinity give 10.
    const std::pair<double, int> fromDesktop[] = {{-5.0, 1}, {5.0, 20}, {0.04, 10},    {0.06, 11},
                                                  {-0.5, 6}, {NAN, 10}, {INFINITY, 10}};
    for (const auto& [desktop, page] : fromDesktop) {
        EXPECT_EQ(PointerSpeedFromDesktop(desktop), page) << desktop;
    }
}

class PointerSettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Without the mouse schema the memory back end cannot host the desktop's keys, so every
        // store test fails here and its body does not run.
        if (g_settings_schema_source_get_default() == nullptr ||
            !g_settings_schema_source_lookup(g_settings_schema_source_get_default(),
                                             kDesktopMouseSchema, TRUE)) {
            GTEST_FAIL() << "the schema " << kDesktopMouseSchema
                         << " is not installed (gsettings-desktop-schemas)";
        }
    }
    void TearDown() override {
        // Drops whichever back end the last Make took.
        if (backend_) {
            g_object_unref(backend_);
        }
    }
    // The desktop's settings on a back end of their own, and a direct view of them.
    std::unique_ptr<PointerSettings> Make(GSettingsBackend* backend,
                                          const char* schema = kDesktopMouseSchema) {
        // Kept so TearDown, or the loop in the read-only test, can drop it.
        backend_ = backend;
        return CreateGsettingsPointerSettings(schema, backend_,
                                              std::make_unique<IniPointerSettings>());
    }
    // A second GSettings on the same back end, used to read and change the desktop's values behind
    // the object under test; the caller unrefs it.
    GSettings* Direct() {
        GSettingsSchema* schema = g_settings_schema_source_lookup(
            g_settings_schema_source_get_default(), kDesktopMouseSchema, TRUE);
        GSettings* s = g_settings_new_full(schema, backend_, nullptr);
        g_settings_schema_unref(schema);
        return s;
    }
    // Reads settings.ini under the XDG_CONFIG_HOME set below; empty when the key is absent.
    std::optional<int> Ini(const wchar_t* key) { return ReadSettingsNumber(key); }

    TempFolder folder_;
    // Points the config folder into the test's temporary folder, so each test starts with no
    // settings.ini.
    ScopedEnv config_{"XDG_CONFIG_HOME", folder_ / "config"};
    GSettingsBackend* backend_ = nullptr;
};

TEST_F(PointerSettingsStoreTest, TheDesktopKeepsWhatItHasKeysForAndTheFileTheRest) {
    // On a memory back end all three mapped keys are usable, so speed, precision and double-click
    // go to the desktop and only the wheel goes to settings.ini.
    auto settings = Make(g_memory_settings_backend_new());
    GSettings* desktop = Direct();
    // The desktop's defaults, in the page's units.
    EXPECT_EQ(settings->Get(PointerKey::kSpeed), 10);
    EXPECT_EQ(settings->Get(PointerKey::kEnhancedPrecision), 1);
    // 400 is the desktop's default; the file's own default is 500, so this value can only have
    // come from the desktop.
    EXPECT_EQ(settings->Get(PointerKey::kDoubleClickTime), 400);
    EXPECT_EQ(settings->Get(PointerKey::kWheelLines), 3);

    ASSERT_TRUE(settings->Set(PointerKey::kSpeed, 20));
    EXPECT_EQ(g_settings_get_double(desktop, "speed"), 1.0);
    ASSERT_TRUE(settings->Set(PointerKey::kSpeed, 5));
    // Speed 5 is five steps of 1/9 below the middle: 0 - 5/9.
    EXPECT_NEAR(g_settings_get_double(desktop, "speed"), -5.0 / 9, 1e-9);
    EXPECT_EQ(settings->Get(PointerKey::kSpeed), 5);

    ASSERT_TRUE(settings->Set(PointerKey::kEnhancedPrecision, 0));
    gchar* profile = g_settings_get_string(desktop, "accel-profile");
    EXPECT_STREQ(profile, "flat");
    g_free(profile);
    EXPECT_EQ(settings->Get(PointerKey::kEnhancedPrecision), 0);
    ASSERT_TRUE(settings->Set(PointerKey::kEnhancedPrecision, 1));
    profile = g_settings_get_string(desktop, "accel-profile");
    EXPECT_STREQ(profile, "adaptive");
    g_free(profile);

    // Step 7 is 900 - 7 * 70 = 410 ms.
    ASSERT_TRUE(settings->Set(PointerKey::kDoubleClickTime, DoubleClickStepTime(7)));
    EXPECT_EQ(g_settings_get_int(desktop, "double-click"), 410);

    // The desktop changed behind the page's back: read as it is now.
    g_settings_set_double(desktop, "speed", 0.5);
    g_settings_set_int(desktop, "double-click", 620);
    // 0.5 is five steps of 0.1 above the middle, so page speed 15; 620 is step 4 and reads back
    // unchanged.
    EXPECT_EQ(settings->Get(PointerKey::kSpeed), 15);
    EXPECT_EQ(settings->Get(PointerKey::kDoubleClickTime), 620);

    // No desktop key for the wheel: the file has it, and only it.
    ASSERT_TRUE(settings->Set(PointerKey::kWheelLines, kWheelOneScreen));
    EXPECT_EQ(settings->Get(PointerKey::kWheelLines), kWheelOneScreen);
    EXPECT_EQ(Ini(L"WheelScrollLines"), kWheelOneScreen);
    // The keys the desktop holds never reach the file.
    EXPECT_FALSE(Ini(L"MouseSpeed"));
    EXPECT_FALSE(Ini(L"DoubleClickTime"));
    g_object_unref(desktop);
}

// A desktop that lets nothing be written, and one without the schema, keep all in the file.
TEST_F(PointerSettingsStoreTest, AReadOnlyOrMissingSchemaKeepsEverythingInTheFile) {
    // The null back end accepts no writes, so Usable fails on writability. The unknown schema id
    // makes the factory return the bare fallback. Either way every key ends up in the file.
    for (bool missing : {false, true}) {
        SCOPED_TRACE(missing ? "missing schema" : "read-only desktop");
        auto settings = missing ? Make(g_memory_settings_backend_new(), "org.example.no-such")
                                : Make(g_null_settings_backend_new());
        const struct {
            PointerKey key;
            int value;
            const wchar_t* iniKey;
        } cases[] = {
            {PointerKey::kSpeed, 17, L"MouseSpeed"},
            {PointerKey::kEnhancedPrecision, 0, L"EnhancePointerPrecision"},
            {PointerKey::kWheelLines, 12, L"WheelScrollLines"},
            {PointerKey::kDoubleClickTime, 270, L"DoubleClickTime"},
        };
        for (const auto& c : cases) {
            ASSERT_TRUE(settings->Set(c.key, c.value));
            EXPECT_EQ(settings->Get(c.key), c.value);
            EXPECT_EQ(Ini(c.iniKey), c.value);
        }
        // Clears settings.ini and the back end, so the second round starts empty.
        std::filesystem::remove_all(folder_ / "config");
        if (backend_) {
            g_object_unref(backend_);
            backend_ = nullptr;
        }
    }
}

// IniPointerSettings on its own: absent keys, out-of-range values and values that do not parse all
// read as the defaults.
TEST_F(PointerSettingsStoreTest, TheFileGivesDefaultsForWhatIsMissingOrDamaged) {
    IniPointerSettings ini;
    EXPECT_EQ(ini.Get(PointerKey::kSpeed), 10);
    EXPECT_EQ(ini.Get(PointerKey::kEnhancedPrecision), 1);
    EXPECT_EQ(ini.Get(PointerKey::kWheelLines), 3);
    // The file's double-click default is 500, unlike the desktop's 400.
    EXPECT_EQ(ini.Get(PointerKey::kDoubleClickTime), 500);
    WriteFileText(
        folder_ / "config/Talvane/settings.ini",
        "[Talvane]\nLCID=1049\nMouseSpeed=99\nEnhancePointerPrecision=7\nWheelScrollLines=0\n"
        "DoubleClickTime=x\n");
    EXPECT_EQ(ini.Get(PointerKey::kSpeed), 10);
    EXPECT_EQ(ini.Get(PointerKey::kEnhancedPrecision), 1);
    EXPECT_EQ(ini.Get(PointerKey::kWheelLines), 3);
    EXPECT_EQ(ini.Get(PointerKey::kDoubleClickTime), 500);
    // What is set is kept in range, beside the file's other values.
    const std::pair<PointerKey, std::pair<int, int>> set[] = {
        {PointerKey::kWheelLines, {25, 20}},
        {PointerKey::kWheelLines, {0, 1}},
        {PointerKey::kSpeed, {0, 1}},
        {PointerKey::kDoubleClickTime, {60000, 5000}},
    };
    for (const auto& [key, values] : set) {
        ASSERT_TRUE(ini.Set(key, values.first));
        EXPECT_EQ(ini.Get(key), values.second) << values.first;
    }
    // The file's other value, LCID, is still there after the writes.
    EXPECT_EQ(ReadLanguageCode(), 1049);
}

}  // namespace

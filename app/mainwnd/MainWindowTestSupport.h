#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "app/devicedesc/DeviceList.h"
#include "app/dialogs/DialogsTestSupport.h"
#include "app/lang/LanguageId.h"
#include "app/mainwnd/DeviceMainDlg.h"
#include "app/runtime/DeviceRuntime.h"
#include "app/store/DeviceDataDB.h"
#include "tests/support/TempFolder.h"

// The main window's surroundings on the headless platform, in English, in a folder of its own:
// the window opens the model's store where XDG_DATA_HOME says, and its settings where
// XDG_CONFIG_HOME says.
class HeadlessWindowPlace : public DialogsTest {
protected:
    void SetUp() override {
        DialogsTest::SetUp();
        const char* old = std::getenv("XDG_DATA_HOME");
        savedData_ = old ? std::optional<std::string>(old) : std::nullopt;
        setenv("XDG_DATA_HOME", folder_.Path().c_str(), 1);
        // The desktop's pointer settings stay in this process.
        setenv("GSETTINGS_BACKEND", "memory", 1);
        std::filesystem::create_directories(std::filesystem::path(folder_.Path()) / "Talvane/db");
        SetCurrentLanguageId(kLanguageEnglish);
    }
    void TearDown() override {
        DeviceDataDB::Instance().CloseDeviceDatabase();
        if (savedData_) {
            setenv("XDG_DATA_HOME", savedData_->c_str(), 1);
        } else {
            unsetenv("XDG_DATA_HOME");
        }
        DialogsTest::TearDown();
    }

    TempFolder folder_;
    std::optional<std::string> savedData_;
    // settings.ini and the autostart entry.
    ScopedEnv config_{"XDG_CONFIG_HOME", folder_ / "config"};
};

// The main window without a mouse (no back end) there.
class HeadlessMainWindowTest : public HeadlessWindowPlace {
protected:
    void SetUp() override {
        HeadlessWindowPlace::SetUp();
        ASSERT_TRUE(window.CreateMainWindow(true));
        ASSERT_TRUE(DeviceDataDB::Instance().IsOpened());
    }
    void TearDown() override {
        window.DestroyWindow();
        HeadlessWindowPlace::TearDown();
    }

    DeviceRuntime runtime;
    DeviceMainDlg window{runtime, DeviceList{}};
};

// The main window without a mouse: a change of the store that no worker answers still reaches
// every page, as the store holds it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/devicedesc/DeviceDescription.h"
#include "app/dialogs/DialogMessages.h"
#include "app/lang/LangText.h"
#include "app/mainwnd/MainWindowIds.h"
#include "app/mainwnd/MainWindowTestSupport.h"
#include "app/mainwnd/pages/ButtonPage.h"
#include "app/mainwnd/pages/ButtonPageIds.h"
#include "app/operations/ButtonSettings.h"
#include "app/store/DeviceDataDB.h"
#include "quorl/core/Utf8.h"
#include "quorl/device/MouseKeyCtrl.h"

using namespace Quorl;

namespace {

class PageRefillTest : public HeadlessMainWindowTest {
protected:
    void SetUp() override {
        HeadlessMainWindowTest::SetUp();
        const char* source = std::getenv("TALVANE_SOURCE_DIR");
        ASSERT_NE(source, nullptr);
        DeviceDescription description;
        ASSERT_TRUE(
            LoadDeviceDescription(
                Utf8ToWide((std::filesystem::path(source) / "data/device/Veyra.xml").string()),
                description)
                .buttonsFound);
        window.GetButtonPage()->SetButtons(description.buttons);
    }
    std::wstring Description(int button) {
        auto& list = *static_cast<MouseKeyCtrl*>(
            window.GetControl(MainWindow::kButtonsPageId)->GetControl(ButtonPageIds::kButtonList));
        for (int i = 0; i < list.GetItemCount(); ++i) {
            if (list.GetItemKeyValue(i) == button) {
                return list.GetItemKeyDesc(i).GetString();
            }
        }
        return {};
    }
};

// A profile file imported while no mouse is connected: no task runs, yet the button page shows
// the imported functions.
TEST_F(PageRefillTest, AnImportWithoutAMouseShowsTheImportedButtons) {
    DeviceDataDB& store = DeviceDataDB::Instance();
    const std::filesystem::path file = std::filesystem::path(folder_.Path()) / "left.xml";
    // Profile 2's right button (2) types Ctrl+A; the profile goes to a file.
    const PageResult set = SetButtonFunction(store, 2, 2, KeyFunction(0x04, 0x01),
                                             [](int id) { return GetLangText(L"LAN", id); });
    ASSERT_TRUE(set.ok) << WideToUtf8(set.message);
    platform->SetNextFileChoice(file.wstring());
    window.OnWindowMessage(kMsgProfileChoice, kProfileExport, 2);
    ASSERT_TRUE(std::filesystem::exists(file));

    // Into profile 1, with no mouse to take the tasks.
    const std::wstring before = Description(2);
    platform->SetNextFileChoice(file.wstring());
    window.OnWindowMessage(kMsgProfileChoice, kProfileImport, 1);
    ButtonAssignment imported;
    ASSERT_TRUE(store.GetButtonAssignment(1, 2, imported));
    ButtonAssignment exported;
    ASSERT_TRUE(store.GetButtonAssignment(2, 2, exported));
    EXPECT_EQ(imported.macro_type, exported.macro_type);
    EXPECT_EQ(imported.macro_value, exported.macro_value);
    const std::wstring shown = Description(2);
    EXPECT_NE(shown, before);
    window.GetButtonPage()->Fill();
    EXPECT_EQ(shown, Description(2)) << "the page shows what the store holds";
}

}  // namespace

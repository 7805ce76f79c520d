// talvane-dialogs-demo: opens one of the secondary dialogs over a plain owner window, for
// screenshots and the XTest test. Prints the dialog's screen rect and, when it closes, its
// result; quits after --quit-after milliseconds when given. `--open profile` opens the
// profile pop-up above a stand-in profile button, over a store of its own in a temporary
// folder (or in --data <folder>), and prints what the pop-up posts to the main window. `--open
// text<id>` shows the message of that text with `--arg` values in its places, titled `--title`.
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/dialogs/AboutDlg.h"
#include "app/dialogs/CUIMessageBox.h"
#include "app/dialogs/DialogMessages.h"
#include "app/dialogs/ProfileDlg.h"
#include "app/dialogs/WaitDlg.h"
#include "app/lang/LangText.h"
#include "app/lang/LanguageId.h"
#include "app/lang/Languages.h"
#include "app/lang/TextFormat.h"
#include "app/lang/TextIds.h"
#include "app/operations/ProfileSettings.h"
#include "app/store/DeviceDataDB.h"
#include "quorl/controls/button/MButton.h"
#include "quorl/core/Utf8.h"
#include "quorl/render/Manager.h"

using namespace Quorl;

namespace {

constexpr UINT kOpenTimer = 1, kQuitTimer = 2, kFocusTimer = 3;
// Where the main window's profile button is, in the owner's client area.
const CRect kProfileButton(20, 640, 200, 666);

class Owner : public MDialog {
public:
    std::string open;
    int title = 576;
    std::vector<std::wstring> args;
    DeviceDataDB* db = nullptr;
    void InitUI(CRect) override {
        if (open != "profile" || !db) {
            return;
        }
        std::wstring name;
        db->GetProfileName(db->GetActiveProfile(), name);
        auto* button = static_cast<MButton*>(
            m_manager.AddControl(new MButton(this, 55, kProfileButton, name.c_str(), TRUE, TRUE)));
        button->SetImage(L"img_button.png", 4);
    }
    LRESULT OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) override {
        if (msg == kMsgProfileChoice || msg == kMsgProfileRenameRefused) {
            std::printf("posted %u %lu %ld\n", msg, static_cast<unsigned long>(wParam),
                        static_cast<long>(lParam));
            std::fflush(stdout);
            return 0;
        }
        if (msg == WM_TIMER && wParam == kOpenTimer) {
            KillTimer(kOpenTimer);
            std::printf("result %u\n", Open());
            std::fflush(stdout);
            PostQuitMessage();
            return 0;
        }
        if (msg == WM_TIMER && wParam == kFocusTimer) {
            // The main window has the keyboard, as on a desktop: without a window manager the
            // focus follows the pointer, and a pop-up ends when its owner loses the focus.
            // Done before the pop-up opens: raising the owner later would cover it.
            KillTimer(kFocusTimer);
            Platform::Current().SetForegroundWindow(GetSafeHwnd());
            return 0;
        }
        if (msg == WM_TIMER && wParam == kQuitTimer) {
            CloseMessageBoxes();
            if (m_wait.IsWindow()) {
                m_wait.DoOK();
            }
            if (m_about.IsWindow()) {
                m_about.DoOK();
            }
            if (m_profile) {
                m_profile->DoCancel();
            }
            return 0;
        }
        return MDialog::OnWindowMessage(msg, wParam, lParam);
    }

private:
    UINT Open() {
        if (open == "message0" || open == "message4" || open == "message7") {
            // Prints where it will be: the box is centred on the work area.
            return ShowMessageBox(576, 577, GetSafeHwnd(), std::atoi(open.c_str() + 7));
        }
        if (open.rfind("text", 0) == 0) {
            // One of the program's messages: text <id> with the --arg values in its places.
            return ShowMessageBox(
                title, FormatText(GetLangText(L"LAN", std::atoi(open.c_str() + 4)), args),
                GetSafeHwnd(), CUIMessageBox::kOneButton);
        }
        if (open == "wait") {
            return m_wait.Show(GetSafeHwnd());
        }
        if (open == "profile" && db) {
            const CRect place = ProfileDlg::RectAboveButton(GetSafeHwnd(), kProfileButton);
            std::printf("profile dialog at %d,%d,%d,%d\n", place.left, place.top, place.right,
                        place.bottom);
            std::fflush(stdout);
            ProfileDlg dialog(db->GetActiveProfile(), GetSafeHwnd(), *db);
            if (!dialog.Create(GetSafeHwnd(), L"ProfileDlg", WS_POPUP | WS_VISIBLE, 0, place)) {
                return IDCANCEL;
            }
            m_profile = &dialog;
            const UINT result = dialog.ShowModal(SW_SHOW);
            m_profile = nullptr;
            dialog.DestroyWindow();
            return result;
        }
        return m_about.Show(GetSafeHwnd());
    }
    static void PostQuitMessage() { Platform::Current().PostQuitMessage(0); }

    WaitDlg m_wait;
    AboutDlg m_about{0x105};
    ProfileDlg* m_profile = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
    std::string open = "about";
    int language = kLanguageEnglish;
    int quitAfter = 0;
    int title = 576;
    std::vector<std::wstring> args;
    std::string data;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--open") == 0) {
            open = argv[++i];
        } else if (std::strcmp(argv[i], "--lang") == 0) {
            language = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--quit-after") == 0) {
            quitAfter = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--data") == 0) {
            data = argv[++i];
        } else if (std::strcmp(argv[i], "--title") == 0) {
            title = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--arg") == 0) {
            args.push_back(Utf8ToWide(argv[++i]));
        }
    }
    SetCurrentLanguageId(FindLanguage(language) != nullptr ? language : kLanguageEnglish);
    Manager::InitGdiplus();
    Owner owner;
    owner.open = open;
    owner.title = title;
    owner.args = args;
    DeviceDataDB db;
    std::string temporary;
    if (open == "profile") {
        if (data.empty()) {
            const char* base = std::getenv("TMPDIR");
            temporary = std::string(base ? base : "/tmp") + "/talvane-dialogs-demo-XXXXXX";
            data = mkdtemp(temporary.data()) ? temporary : std::string();
        }
        std::error_code ignored;
        std::filesystem::create_directories(std::filesystem::path(data) / "db", ignored);
        if (!db.OpenDeviceDatabase(Utf8ToWide(data + "/"), L"Demo") ||
            EnsureProfiles(db, GetLangText(L"LAN", TextId::kProfileWord)) < 1) {
            std::fprintf(stderr, "talvane-dialogs-demo: no store in %s\n", data.c_str());
            return 1;
        }
        owner.db = &db;
    }
    if (!owner.Create(nullptr, L"Dialogs", WS_VISIBLE, 0, CRect(0, 0, 1000, 700))) {
        std::fprintf(stderr, "talvane-dialogs-demo: no window\n");
        return 1;
    }
    owner.SetBackColor(RGB(40, 60, 80), RGB(40, 60, 80));
    owner.SetTimer(kFocusTimer, 150);
    owner.SetTimer(kOpenTimer, 400);
    if (quitAfter > 0) {
        owner.SetTimer(kQuitTimer, static_cast<UINT>(quitAfter));
    }
    Manager::MessageLoop();
    Manager::UnInitGdiplus();
    db.CloseDeviceDatabase();
    if (!temporary.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(temporary, ignored);
    }
    return 0;
}

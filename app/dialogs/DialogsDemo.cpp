// talvane-dialogs-demo: opens one of the secondary dialogs over a plain owner window, for
// screenshots and the XTest test. Prints the dialog's screen rect and, when it closes, its
// result; quits after --quit-after milliseconds when given.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/dialogs/AboutDlg.h"
#include "app/dialogs/CUIMessageBox.h"
#include "app/dialogs/WaitDlg.h"
#include "app/lang/LanguageId.h"
#include "quorl/render/Manager.h"

using namespace Quorl;

namespace {

constexpr UINT kOpenTimer = 1, kQuitTimer = 2;

class Owner : public MDialog {
public:
    std::string open;
    LRESULT OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) override {
        if (msg == WM_TIMER && wParam == kOpenTimer) {
            KillTimer(kOpenTimer);
            std::printf("result %u\n", Open());
            std::fflush(stdout);
            PostQuitMessage();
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
        if (open == "wait") {
            return m_wait.Show(GetSafeHwnd());
        }
        return m_about.Show(GetSafeHwnd());
    }
    static void PostQuitMessage() { Platform::Current().PostQuitMessage(0); }

    WaitDlg m_wait;
    AboutDlg m_about{0x105};
};

}  // namespace

int main(int argc, char** argv) {
    std::string open = "about";
    int language = kLanguageEnglish;
    int quitAfter = 0;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--open") == 0) {
            open = argv[++i];
        } else if (std::strcmp(argv[i], "--lang") == 0) {
            language = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--quit-after") == 0) {
            quitAfter = std::atoi(argv[++i]);
        }
    }
    SetCurrentLanguageId(language == kLanguageRussian ? kLanguageRussian : kLanguageEnglish);
    Manager::InitGdiplus();
    Owner owner;
    owner.open = open;
    if (!owner.Create(nullptr, L"Dialogs", WS_VISIBLE, 0, CRect(0, 0, 1000, 700))) {
        std::fprintf(stderr, "talvane-dialogs-demo: no window\n");
        return 1;
    }
    owner.SetBackColor(RGB(40, 60, 80), RGB(40, 60, 80));
    owner.SetTimer(kOpenTimer, 300);
    if (quitAfter > 0) {
        owner.SetTimer(kQuitTimer, static_cast<UINT>(quitAfter));
    }
    Manager::MessageLoop();
    Manager::UnInitGdiplus();
    return 0;
}

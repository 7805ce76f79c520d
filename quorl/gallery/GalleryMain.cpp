// quorl-gallery: one dialog showing what the toolkit can do. Click the buttons to open the menu,
// the bubble (each click the next placement), the progress message, a modal child dialog or
// the splash window. The dialog's shadow is the skin's shadow image, the child's is blurred.
//   quorl-gallery [--quit-after MS] [--open menu|bubble|splash|PAGE]
// --open clicks that button at the start, so a screen grab shows what it opens; given the name
// of a page of controls (GalleryPage.h), it opens that page alone. The gallery prints where its
// dialog lies on the screen, for screenshots taken from the display.
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

#include "quorl/core/MControlFont.h"
#include "quorl/gallery/GalleryPage.h"
#include "quorl/platform/MessageLoop.h"
#include "quorl/render/Canvas.h"
#include "quorl/render/Manager.h"
#include "quorl/window/LoadingWnd.h"
#include "quorl/window/MDialog.h"
#include "quorl/window/MenuWnd.h"

// The gallery's resource bundle (GalleryResources.c, compiled by glib-compile-resources).
extern "C" struct _GResource* gallery_resources_get_resource(void);
extern "C" void gallery_resources_register_resource(void);

namespace {

using namespace Quorl;
using Quorl::Gallery::GalleryPageDialog;
using Quorl::Gallery::GalleryPageInfo;

// If SetIcon cannot find this icon, main reports it on stderr and carries on.
constexpr UINT kProgramIcon = 107;

// OnWindowMessage prints the lParam of this message as "menu item <n>".
constexpr UINT kMenuMessage = WM_USER + 200;
constexpr UINT kQuitTimer = 1;
// A one-shot timer: its handler kills it, then replays the click chosen by --open.
constexpr UINT kOpenTimer = 2;
// Page buttons take ids 100 and up, one per page. The demo buttons use 10 to 15, so the two ranges
// never meet.
constexpr UINT kFirstPageButton = 100;

// A plain push button for the demo: hover and pressed colours, a click notification.
class GalleryButton : public MControlFont {
public:
    GalleryButton(MObject* parent, UINT id, CRect rect, const wchar_t* title)
        : MControlFont(parent, id, rect, title, TRUE, TRUE, TRUE) {
        m_hAlign = 1;
    }
    // The face is redrawn into the memory bitmap only when GetUpdate() is false. Otherwise the
    // cached bitmap is just copied into place. That is why every state change below calls
    // UpdateControl(TRUE). When the button is both pressed and hovered, the pressed colour is
    // used.
    void DrawControl(Canvas& target, CRect) override {
        if (!GetUpdate()) {
            UpdateMemDC(target, m_rect.Width(), m_rect.Height());
            Canvas c(m_memBitmap);
            const ARGB fill = m_pressed ? 0xFF1C5A8A : m_hover ? 0xFF2F74AC : 0xFF24435F;
            c.ClearRect(m_memBitmap.Bounds(), Color(fill));
            c.DrawRectangle(m_memBitmap.Bounds(), Color(0xFF5E8FB8));
            c.DrawText(m_title, m_memBitmap.Bounds(), GetGDIFont(), m_textColor,
                       DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
        target.CopyBitmap(m_memBitmap, m_memBitmap.Bounds(), m_rect.left, m_rect.top);
    }
    // Repaints only when the hover state flips. Returns whether the pointer is inside.
    BOOL OnControlMouseMove(UINT, CPoint pt) override {
        const bool inside = m_rect.PtInRect(pt);
        if (inside != m_hover) {
            m_hover = inside;
            UpdateControl(TRUE);
        }
        return inside;
    }
    BOOL OnControlLButtonDown(UINT, CPoint) override {
        m_pressed = true;
        UpdateControl(TRUE);
        return 1;
    }
    BOOL OnControlLButtonUp(UINT, CPoint pt) override {
        // A click counts only when the press started on this button and the release lands inside
        // it. Dragging out before letting go cancels it.
        const bool click = m_pressed && m_rect.PtInRect(pt);
        m_pressed = false;
        UpdateControl(TRUE);
        if (click) {
            SendMessageW(NOTIFY_CLICKED, 0, 0);
        }
        return 1;
    }

private:
    bool m_hover = false;
    bool m_pressed = false;
};

class ChildDialog : public MDialog {
public:
    void InitUI(CRect) override {
        SetBackColor(0x3A2A1A, 0x6D6D6D);
        m_manager.AddControl(new GalleryButton(this, 1, CRect(20, 60, 140, 92), L"OK"));
        m_manager.AddControl(new GalleryButton(this, 2, CRect(160, 60, 280, 92), L"Cancel"));
        CreateShadow(TRUE);
        SetSize(6);
        SetSharpness(10);
    }
    // Only a click from id 1 gives OK. A click from any other id cancels.
    LRESULT OnMessage(UINT id, UINT code, UINT, LONG) override {
        if (code == NOTIFY_CLICKED) {
            id == 1 ? DoOK() : DoCancel();
        }
        return 1;
    }
};

class GalleryDialog : public MDialog {
public:
    void InitUI(CRect client) override {
        SetBackColor(0x2A1B10, 0x5A4A3A);
        const wchar_t* titles[] = {L"Menu",    L"Bubble",       L"Progress",
                                   L"Message", L"Modal dialog", L"Splash"};
        // Button i spans y 30+42i to 60+42i, 30 pixels tall with a 12-pixel gap. The sixth
        // (Splash, id 15) lies at 240 … 270. Ids 10 to 15 follow the order of the titles.
        for (UINT i = 0; i < 6; ++i) {
            auto* b = new GalleryButton(
                this, 10 + i, CRect(30, 30 + 42 * int(i), 210, 60 + 42 * int(i)), titles[i]);
            b->SetTooltip(L"Click to see it");
            m_manager.AddControl(b);
        }
        m_manager.SetMessage(L"Quorl gallery", CRect(260, 30, client.right - 30, 110), 16);
        m_pages = Gallery::GalleryPages();
        // Page buttons form two columns, at x 260 and x 420, in rows 42 pixels apart from y 130.
        // The third page (i = 2) lands at (260, 172).
        for (UINT i = 0; i < m_pages.size(); ++i) {
            const int x = 260 + 160 * int(i % 2);
            const int y = 130 + 42 * int(i / 2);
            m_manager.AddControl(new GalleryButton(this, kFirstPageButton + i,
                                                   CRect(x, y, x + 150, y + 30), m_pages[i].title));
        }
    }
    // Each page in a dialog of its own, beside the gallery.
    void OpenPage(const GalleryPageInfo& info) {
        // The page opens 10 pixels right of the gallery's window and level with its top, at the
        // page's own size. Only a page whose Create succeeds is kept in m_openPages. Otherwise the
        // unique_ptr destroys it on return.
        auto page = std::make_unique<GalleryPageDialog>(info);
        const CRect at = GetWindowRect();
        if (page->Create(m_hwnd, info.title, WS_POPUP | WS_VISIBLE, 0,
                         CRect(at.right + 10, at.top, at.right + 10 + info.size.cx,
                               at.top + info.size.cy))) {
            m_openPages.push_back(std::move(page));
        }
    }
    LRESULT OnMessage(UINT id, UINT code, UINT, LONG) override {
        // Anything but a click returns 0 here; every click returns 1.
        if (code != NOTIFY_CLICKED) {
            return 0;
        }
        // The subtraction is unsigned, but the >= test runs first, so it never wraps. With three
        // pages, id 101 opens m_pages[1].
        if (id >= kFirstPageButton && id - kFirstPageButton < m_pages.size()) {
            OpenPage(m_pages[id - kFirstPageButton]);
            return 1;
        }
        // Only the Menu and Bubble cases use c, for the button's rectangle.
        MControl* c = GetControl(id);
        switch (id) {
            case 10: {
                POINT pt{c->GetRect().right, c->GetRect().top};
                ClientToScreen(pt);
                delete m_menu;  // the previous one has closed by now
                auto* menu = new MenuWnd();
                menu->Create(m_hwnd, CPoint(pt), kMenuMessage, L"img_menu_bkg.png", 0, 6,
                             BACK_MODE_FRAME);
                menu->SetHoverImage(L"img_menu_hover.png", 6);
                menu->AddMenu(L"First item", 501, CString(), 0, 0);
                menu->AddSeparator(502, L"img_menu_separator.png");
                menu->AddMenu(L"Second item", 503, CString(), 0, 0);
                menu->ShowWindow(SW_SHOW);
                // Kept so that the next Menu click and the destructor can delete it.
                m_menu = menu;
                break;
            }
            case 11:
                ShowNextBubble(c);
                break;
            case 12:
                // Each click adds 30. Once the value has reached 100 or more, the next click
                // starts again at 10.
                m_progress = m_progress >= 100 ? 10 : m_progress + 30;
                SetProgress(m_progress, L"Working...", CRect());
                break;
            case 13:
                // m_message starts true, so the first click sets an empty message and the second
                // shows the text.
                SetMessage(m_message ? L"" : L"An in-window message", CRect(260, 30, 560, 110), 16);
                m_message = !m_message;
                break;
            case 14: {
                ChildDialog child;
                // Created shown, so that its shadow shows with it.
                child.Create(m_hwnd, L"Child", WS_POPUP | WS_VISIBLE, 0, CRect(0, 0, 300, 120));
                child.CenterWindow(this);
                // ShowModal returns only once the child closes, so the child on the stack lives
                // through the whole modal run. Any result other than IDOK is reported as
                // cancelled.
                const UINT result = child.ShowModal();
                SetMessage(result == IDOK ? L"The dialog said OK" : L"The dialog was cancelled",
                           CRect(260, 30, 560, 110), 16);
                // Set, so that the next Message click clears this text.
                m_message = true;
                break;
            }
            case 15:
                ShowSplash();
                break;
            default:
                break;
        }
        return 1;
    }
    // Types 1 to 5 in turn, each anchored where its arrow points.
    void ShowNextBubble(MControl* button) {
        // Cycles 1, 2, 3, 4, 5, 1: from 5, 5 % 5 + 1 gives 1. Starting at 0, the first click gives
        // 1.
        m_bubbleType = m_bubbleType % 5 + 1;
        const CRect r = button->GetRect();
        const int middle = (r.top + r.bottom) / 2;
        // For the Bubble button at (30, 72, 210, 102), with middle 87, the anchors are: type 1
        // (50, 102), type 2 (30, 87), type 3 (120, 102), type 4 (120, 72), type 5 (210, 87).
        const POINT anchors[] = {{r.left + 20, r.bottom},
                                 {r.left, middle},
                                 {(r.left + r.right) / 2, r.bottom},
                                 {(r.left + r.right) / 2, r.top},
                                 {r.right, middle}};
        POINT pt = anchors[m_bubbleType - 1];
        // The anchor is computed in client coordinates and converted to the screen before it goes
        // to the manager.
        ClientToScreen(pt);
        const std::wstring text = L"Bubble type " + std::to_wstring(m_bubbleType);
        m_manager.SetAirBladderMsg(text.c_str(), pt, static_cast<AIRBLADDER_TYPE>(m_bubbleType),
                                   static_cast<AIRBLADDER_MODE>(3));
        m_manager.ShowAirBladder(SW_SHOWNA, 0);
    }
    void ShowSplash() {
        // A splash still open is only raised, so repeated clicks do not stack a second one. Once
        // it has closed, IsWindow fails and a new object replaces the old one.
        if (m_splash && m_splash->IsWindow()) {
            m_splash->BringToTop();
            return;
        }
        m_splash = std::make_unique<LoadingWnd>();
        CRect r = GetWindowRect();
        const CPoint centre = r.CenterPoint();
        // 400 × 260, centred on the gallery window's centre.
        m_splash->CreateDlg(m_hwnd,
                            CRect(centre.x - 200, centre.y - 130, centre.x + 200, centre.y + 130));
        m_splash->SetText(L"Close me with the button at the top right");
        m_splash->SetCloseName(L"Close");
    }
    LRESULT OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) override {
        if (msg == kMenuMessage) {
            std::printf("menu item %ld\n", static_cast<long>(lParam));
            std::fflush(stdout);
            return 1;
        }
        if (msg == WM_TIMER && wParam == kOpenTimer) {
            // Killed first, so the replay happens once. The stored id goes through OnMessage just
            // as a real click would.
            KillTimer(kOpenTimer);
            OnMessage(m_openOnStart, NOTIFY_CLICKED, 0, 0);
            return 1;
        }
        if (msg == WM_TIMER && wParam == kQuitTimer) {
            Platform::Current().PostQuitMessage(0);
            return 1;
        }
        // Closing the window ends the loop, and the message still reaches the base class below.
        if (msg == WM_CLOSE) {
            Platform::Current().PostQuitMessage(0);
        }
        return MDialog::OnWindowMessage(msg, wParam, lParam);
    }
    // Deletes the last menu made. Earlier ones were deleted by the next Menu click.
    ~GalleryDialog() override { delete m_menu; }

    MenuWnd* m_menu = nullptr;
    std::unique_ptr<LoadingWnd> m_splash;
    std::vector<GalleryPageInfo> m_pages;
    std::vector<std::unique_ptr<GalleryPageDialog>> m_openPages;
    int m_bubbleType = 0;
    // Set by main before the loop starts, and read when kOpenTimer fires.
    UINT m_openOnStart = 0;
    int m_progress = 0;
    bool m_message = true;
};

}  // namespace

// Options are read in pairs. Because the loop needs i + 1 < argc, an option with no value after it
// is ignored. With --open edits --quit-after 40000, open is "edits" and quitAfter is 40000. A
// value atoi cannot read gives 0, which means no quit timer.
int main(int argc, char** argv) {
    int quitAfter = 0;
    const char* open = nullptr;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--quit-after") == 0) {
            quitAfter = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--open") == 0) {
            open = argv[++i];
        }
    }
    // GDI+ is started and the resource bundle registered and handed to the Manager, all before any
    // window is created.
    Manager::InitGdiplus();
    gallery_resources_register_resource();
    Manager::SetInstance(gallery_resources_get_resource());
    // When --open names a page, only that page is shown, at (100, 100) and at the page's size. The
    // gallery dialog is never made.
    if (const GalleryPageInfo* page = Gallery::FindGalleryPage(open)) {
        GalleryPageDialog alone(*page);
        alone.SetQuitOnClose(true);
        if (!alone.Create(nullptr, page->title, WS_VISIBLE, 0,
                          CRect(100, 100, 100 + page->size.cx, 100 + page->size.cy))) {
            std::fprintf(stderr, "quorl-gallery: the window could not be created\n");
            return 1;
        }
        if (quitAfter > 0) {
            // This uses the page timer id from GalleryPage.h, not kQuitTimer.
            alone.SetTimer(Gallery::kGalleryQuitTimer, static_cast<UINT>(quitAfter));
        }
        const CRect at = alone.GetWindowRect();
        // The test drops the 17 characters of "gallery shown at " and reads x,y. It adds them to a
        // field's client point before each click. The flush gets the line through the pipe at
        // once.
        std::printf("gallery shown at %d,%d %dx%d\n", at.left, at.top, at.Width(), at.Height());
        std::fflush(stdout);
        Manager::MessageLoop();
        Manager::UnInitGdiplus();
        return 0;
    }
    GalleryDialog dialog;
    // A 600 × 300 window at (100, 100).
    if (!dialog.Create(nullptr, L"Quorl gallery", WS_VISIBLE, 0, CRect(100, 100, 700, 400))) {
        std::fprintf(stderr, "quorl-gallery: the window could not be created\n");
        return 1;
    }
    dialog.CreateShadow(TRUE);
    dialog.SetShadowImage(L"img_shadow.png", CRect(24, 24, 24, 24));
    if (!dialog.SetIcon(kProgramIcon)) {
        std::fprintf(stderr, "quorl-gallery: the program icon is missing\n");
    }
    if (quitAfter > 0) {
        dialog.SetTimer(kQuitTimer, static_cast<UINT>(quitAfter));
    }
    // Only menu, bubble and splash are replayed here. Any other name that is not a page leaves the
    // gallery as if --open had not been given.
    if (open) {
        const struct {
            const char* name;
            UINT id;
        } buttons[] = {{"menu", 10}, {"bubble", 11}, {"splash", 15}};
        for (const auto& b : buttons) {
            if (std::strcmp(open, b.name) == 0) {
                // Once the loop runs, as if the user had clicked.
                dialog.m_openOnStart = b.id;
                // Delayed 500 ms so that the click comes once the message loop runs.
                dialog.SetTimer(kOpenTimer, 500);
            }
        }
    }
    const CRect at = dialog.GetWindowRect();
    std::printf("gallery shown at %d,%d %dx%d\n", at.left, at.top, at.Width(), at.Height());
    std::fflush(stdout);
    Manager::MessageLoop();
    Manager::UnInitGdiplus();
    return 0;
}
